#pragma once
// CQuelvarDoc, the document of one simulator window. It holds no simulation
// data (the view keeps the state): opening a file only checks that the file
// can be opened and never reads it, and saving writes an empty file.
//
// A document that came from an existing file never writes over that file
// unasked: Save asks for a name as Save As does, and replacing any file
// needs the user's confirmation.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include "platform/widgets/commandtarget.h"

class QWidget;

class CQuelvarDoc : public QObject, public CommandTarget {
    Q_OBJECT
public:
    CQuelvarDoc();
    ~CQuelvarDoc() override;

    bool onCommand(int id, bool run) override;

    // A new, untitled document named `title` ("Quelvar1", ...).
    bool OnNewDocument(const QString& title);
    // Takes the file named `encodedName` (the system's bytes for its name,
    // as QFile::encodeName gives them) as the document's file. The caller has
    // checked that it opens (canOpen); nothing is read from it. The title is
    // the name as decoded for display; a name that Qt cannot hold without
    // loss is not offered to the recent file list (fileNamed is not sent).
    bool openDocument(const QByteArray& encodedName);
    bool openDocument(const QString& path) { return openDocument(QFile::encodeName(path)); }
    // Writes the document to `path`: an empty file, written in place. False,
    // with the reason in `error`, when the file cannot be written; anything
    // but a regular file or a new name (a folder, a named pipe, a socket, a
    // device) is refused as every save refuses it (platform/files), with
    // words that name it, and the call never waits for a named pipe's reader.
    bool saveDocument(const QString& path, QString* error);

    // Whether the file named `encodedName` is a regular file that can be
    // opened for reading; the file is opened and closed again without
    // reading a byte. Anything else (a folder, a named pipe, a device) is
    // refused without waiting, and unopened where it is one already before
    // the open. On failure `error` says why.
    static bool canOpen(const QByteArray& encodedName, QString* error);
    static bool canOpen(const QString& path, QString* error) {
        return canOpen(QFile::encodeName(path), error);
    }

    // ID_FILE_SAVE: writes to the document's own file when it is one this
    // program wrote; otherwise asks for a name first (see above).
    void onFileSave();

    const QString& title() const { return m_title; }
    const QString& pathName() const { return m_pathName; }
    // True while the document's file is one the user opened, not one this
    // program wrote: saving then asks before anything is written.
    bool cameFromExistingFile() const { return m_cameFromExistingFile; }

    // Where the save dialogs and messages appear.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

signals:
    void titleChanged(const QString& title);
    // A file was opened or written under this name: it belongs in the
    // recent file list.
    void fileNamed(const QString& path);

private:
    // Asks for a file name (Save As); empty when the user cancelled.
    QString askSaveName() const;
    // The confirmation before `path`, which exists, is replaced.
    bool confirmReplace(const QString& path) const;
    void reportSaveFailure(const QString& path, const QString& error) const;
    void setPathName(const QByteArray& encodedName);

    QString m_title;
    QString m_pathName;
    bool m_cameFromExistingFile = false;
    QWidget* m_dialogParent = nullptr;
};
