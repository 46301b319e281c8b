#pragma once
// Builds a dialog from its template: caption, client size, and each control at
// its place and size in dialog units (fixed base units, see dialogunits.h),
// in template order, which is also the tab order. Geometry is fixed; there
// are no layouts, so the dialog looks the same whatever the desktop font.
//
// Every control is named after its id ("IDOK", "IDC_EDIT_UP"); a label with a
// number but no name is "label_<number>".

#include <QFont>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {

// The dialogs' font: an 8-point sans whose line fits the 13-pixel rows of the
// fixed base units.
QFont dialogFont();

// How the dialog's window is framed.
enum class DialogFrame {
    TitleBar,  // caption and close box; the close box cancels
    Bare,      // modal frame only: no caption, no close box; the frame, a raised
               // edge two pixels wide, is drawn inside the window
};

// Gives `dialog` its caption, frame, font and a fixed client size of
// `width` x `height` dialog units.
void applyTemplate(QDialog& dialog, const QString& caption, int width, int height,
                   DialogFrame frame = DialogFrame::TitleBar);

// Controls, each a child of `dialog`, placed at (x, y) with size
// width x height in dialog units. Buttons and edits take tab stops.
enum class ButtonKind { Default, Normal };
QPushButton* addPushButton(QDialog& dialog, const QString& name, const QString& text, int x, int y,
                           int width, int height, ButtonKind kind = ButtonKind::Normal);

enum class EditKind { Editable, ReadOnly };
QLineEdit* addEdit(QDialog& dialog, const QString& name, int x, int y, int width, int height,
                   EditKind kind = EditKind::Editable);

// Left-aligned static text, top-aligned and wrapped at the control's width as
// the window platform's static text is; it never takes the focus.
QLabel* addLabel(QDialog& dialog, const QString& name, const QString& text, int x, int y, int width,
                 int height);

// A radio button that marks itself when clicked; all radio buttons of one
// dialog form one group, which is one tab stop: Tab reaches the marked button
// (the first while none is marked) and passes the others by, and the arrow
// keys move round the group in the order the buttons were added, marking the
// button they reach.
QRadioButton* addRadioButton(QDialog& dialog, const QString& name, const QString& text, int x,
                             int y, int width, int height);

// Makes Tab visit the dialog's focusable controls in the order they were
// added (the template order), and gives the first of them the focus the
// dialog opens with.
void applyTemplateTabOrder(QDialog& dialog);

}  // namespace platform
