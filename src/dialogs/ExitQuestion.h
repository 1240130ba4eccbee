#pragma once

// "Are you sure you want to exit?" with Yes and No: asked by Quit and by
// closing the editor window. True when the user did not answer No.

class QWidget;

namespace ExitQuestion {

bool confirmed(QWidget *parent = nullptr);

} // namespace ExitQuestion
