#pragma once

namespace nimbrel {

// Whether the desktop asks for less motion: GNOME's "enable-animations" switched off. Where
// that setting does not exist, animations run.
bool systemReducesMotion();

} // namespace nimbrel
