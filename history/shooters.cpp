// The shooters' names, read and folded.
#include "history/shooters.h"

#include <pwd.h>
#include <unistd.h>

#include <QChar>

namespace history {

namespace {

// Characters that steer how text is laid out or broken rather than being
// text: they would make a name show other than it reads, or break a row.
bool isControl(char32_t character) {
    switch (QChar::category(character)) {
    case QChar::Other_Control:        // C0, DEL, C1
    case QChar::Separator_Line:       // U+2028
    case QChar::Separator_Paragraph:  // U+2029
    case QChar::Other_Surrogate:      // half of a pair, alone
        return true;
    default: break;
    }
    // The bidirectional controls: marks, embeddings, overrides, isolates.
    return character == 0x061C || character == 0x200E || character == 0x200F ||
           (character >= 0x202A && character <= 0x202E) ||
           (character >= 0x2066 && character <= 0x2069);
}

}  // namespace

ShooterName readShooterName(const QString& typed) {
    ShooterName read;
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        read.refusal = NameRefusal::Blank;
        return read;
    }
    // Code point by code point, a lone surrogate as itself.
    qsizetype characters = 0;
    for (qsizetype at = 0; at < name.size(); ++at, ++characters) {
        char32_t character = name[at].unicode();
        if (name[at].isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(name[at], name[at + 1]);
            ++at;
        }
        if (isControl(character)) {
            read.refusal = NameRefusal::ControlCharacter;
            return read;
        }
    }
    if (characters > kShooterNameMaxLength) {
        read.refusal = NameRefusal::TooLong;
        return read;
    }
    read.name = name;
    read.key = foldedName(name);
    return read;
}

QString nameRefusalMessage(NameRefusal refusal) {
    switch (refusal) {
    case NameRefusal::None: break;
    case NameRefusal::Blank: return QStringLiteral("Please enter a name.");
    case NameRefusal::TooLong:
        return QStringLiteral("Please enter a name of at most %1 characters.")
            .arg(kShooterNameMaxLength);
    case NameRefusal::ControlCharacter:
        return QStringLiteral("Please enter a name without control characters.");
    }
    return {};
}

QString foldedName(const QString& name) {
    // Composed first, so that a letter and its accent typed apart fold as the
    // letter with the accent does; composed again after folding, which can
    // take a composed letter apart. Qt folds letter by letter, so the sharp s
    // that folds to two letters is done by hand.
    QString folded = name.normalized(QString::NormalizationForm_KC).toCaseFolded();
    folded.replace(QChar(0x00DF), QStringLiteral("ss"));
    return folded.normalized(QString::NormalizationForm_KC).simplified();
}

QString systemUserName() {
    QString login;
    if (const passwd* user = getpwuid(geteuid()); user != nullptr && user->pw_name != nullptr) {
        login = QString::fromLocal8Bit(user->pw_name);
    }
    for (const char* variable : {"USER", "LOGNAME"}) {
        if (!login.isEmpty()) break;
        login = qEnvironmentVariable(variable);
    }
    const ShooterName read = readShooterName(login);
    return read.refusal == NameRefusal::None ? read.name : QStringLiteral("Shooter");
}

}  // namespace history
