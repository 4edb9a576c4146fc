#pragma once

class QWidget;

namespace pelk::FocusedText {

// The standard edit commands, sent to the text field that has the keyboard focus (line edits, text
// edits, selectable labels); nothing happens when no text field has it.
void copy(QWidget* focus);
void paste(QWidget* focus);
void selectAll(QWidget* focus);

}  // namespace pelk::FocusedText
