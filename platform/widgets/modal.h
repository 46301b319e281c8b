#pragma once
// One door for every modal run of the program: dialogs and message boxes alike
// go through runModal, so tests can answer them.

#include <functional>

class QDialog;

namespace platform {

// Result codes of a modal run, as the dialogs' callers compare them.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Runs `dialog` modally and returns kIdOk when it was accepted, kIdCancel
// otherwise (Cancel, Escape, the close box, or a hook that rejected it).
int runModal(QDialog& dialog);

// A hook is called once the modal run has started, with the dialog shown and
// modal; it answers the dialog (types, clicks, accepts or rejects it). Tests
// install one; with none installed the user answers.
using ModalHook = std::function<void(QDialog&)>;
// Installs `hook` (an empty one removes it) and returns the one it replaces.
ModalHook setModalHook(ModalHook hook);

}  // namespace platform
