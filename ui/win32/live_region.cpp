#include "live_region.hpp"

#include <oleacc.h>

namespace quorvane::ui::win32 {
namespace {

// Windows' ids for the annotation service and the live setting, declared here because MinGW's
// headers name the first two without giving them to the linker and lack the third.
constexpr CLSID kAccPropServices{
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices{
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kLiveSettingProperty{
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1; // the live setting's values: off 0, polite 1, assertive 2
constexpr DWORD kLiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED, Windows 8 on

} // namespace

LiveRegion::~LiveRegion() {
    if (services_ != nullptr) {
        services_->ClearHwndProps(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                  &kLiveSettingProperty, 1);
        services_->Release();
    }
}

void LiveRegion::attach(HWND control) {
    control_ = control;
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                reinterpret_cast<void**>(&services)))) {
        return;
    }
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    if (FAILED(services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     kLiveSettingProperty, polite))) {
        services->Release();
        return;
    }
    services_ = services;
}

void LiveRegion::changed() const {
    if (control_ != nullptr) {
        NotifyWinEvent(kLiveRegionChanged, control_, OBJID_CLIENT, CHILDID_SELF);
    }
}

} // namespace quorvane::ui::win32
