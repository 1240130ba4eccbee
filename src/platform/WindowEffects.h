#pragma once

class QWidget;

namespace Platform {

// Whether the window system can show windows with transparent parts: on X11
// only while a compositing manager runs; not on the single-surface platforms
// (minimal, framebuffer, VNC); elsewhere yes.
bool windowTranslucencyAvailable();

// Makes a top-level window's background transparent, so that it shows only
// what its paint event draws. Must run before the window is first shown.
// Returns false, leaving the window as it was, when the window system cannot.
bool makeWindowTranslucent(QWidget *window);

} // namespace Platform
