#pragma once

class QWidget;

namespace forms {

// Makes the dialog a window of its owner, standing above it. Without an owner given, the
// window that asks for the dialog owns it (App::FrontWindow: the open modal window, else
// the active one, else the form active last); with no window shown, none does. Standing
// // above its owner, it stays on top of other windows too when its owner does, so that the
// window manager never stacks it under its owner. Called before the dialog shows.
void OwnDialog(QWidget& dialog, QWidget* owner = nullptr);

}  // namespace forms
