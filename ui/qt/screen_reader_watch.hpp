#pragma once

#include <QAccessible>

namespace quorvane::ui::qt {

// Whether a screen reader (or any assistive technology) is listening: Qt's accessibility layer
// is active when the watch is made, or has said since that it became active. A reader may start
// long after the window, and one that ends says so too.
class ScreenReaderWatch final : public QAccessible::ActivationObserver {
public:
    ScreenReaderWatch();
    ~ScreenReaderWatch() override;
    ScreenReaderWatch(const ScreenReaderWatch&) = delete;
    ScreenReaderWatch& operator=(const ScreenReaderWatch&) = delete;

    bool listening() const { return told_ || QAccessible::isActive(); }

    void accessibilityActiveChanged(bool active) override { told_ = active; }

private:
    bool told_ = false;
};

} // namespace quorvane::ui::qt
