// The mouse wheel over the edit screens: it scrolls the form, and a combo,
// spin or date box takes it only while it has the focus (the clerk chose
// the box first). A box under the pointer that the wheel merely passes over
// neither takes the focus nor changes its value: the wheel goes on to the
// form around it. Installed once on the application (every base form does
// it; the program at its start).
#pragma once

namespace trandor::client {

void GuardaRodaDoMouse();

} // namespace trandor::client
