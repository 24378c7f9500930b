#include "caption_memory.hpp"

#include <cmath>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace quorvane::ui::qt {
namespace {

// The file is one line: the points, the face and the key, separated by tabs. Nothing longer is
// read: a larger file is not one this program wrote.
constexpr qint64 kLargestFile = qint64{16} * 1024;

bool oneField(const QString& text) {
    return !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n'));
}

} // namespace

CaptionMemory::CaptionMemory(QString key) : key_(std::move(key)) {}

// Empty where the cache directory is unknown (no home directory): nothing is then kept.
QString CaptionMemory::path() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/quorvane/caption-fit");
}

std::optional<CaptionFit> CaptionMemory::recall() const {
    const QString where = path();
    if (where.isEmpty()) {
        return std::nullopt;
    }
    QFile file(where);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
        return std::nullopt;
    }
    const QString line = QString::fromUtf8(file.read(kLargestFile));
    if (!line.endsWith(QLatin1Char('\n'))) {
        return std::nullopt;
    }
    const QStringList fields = line.chopped(1).split(QLatin1Char('\t'));
    if (fields.size() != 3 || fields[2] != key_ || fields[1].isEmpty()) {
        return std::nullopt;
    }
    bool number = false;
    const double points = fields[0].toDouble(&number);
    if (!number || !std::isfinite(points) || points < 0.0) {
        return std::nullopt;
    }
    return CaptionFit{points, fields[1]};
}

void CaptionMemory::remember(const CaptionFit& fit) const {
    if (fit.face.isEmpty() || !oneField(fit.face) || !oneField(key_)) {
        return;
    }
    const QString file = path();
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path())) {
        return;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        return;
    }
    const QString line = QString::number(fit.points, 'g', 10) + QLatin1Char('\t') + fit.face +
                         QLatin1Char('\t') + key_ + QLatin1Char('\n');
    out.write(line.toUtf8());
    out.commit();
}

} // namespace quorvane::ui::qt
