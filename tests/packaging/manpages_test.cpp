// The manual pages, as man renders them: without a warning, with a NAME line
// whatis can read, naming every option and argument each program's --help
// gives and no option the program lacks, and for quelvar every key of the
// command table and of the menus; and the user's manual's key table naming
// every one of those keys too. The keys and options are read from the
// programs themselves (the built programs run as processes, named in
// QUELVAR_PROGRAM and QUELVAR_TABLE; the keys from res/'s tables), so a new
// option or key fails here until the page names it. The pages are the built
// ones, quelvar.1.gz and quelvar-table.1.gz in QUELVAR_MAN_PAGES; man and
// lexgrog (man-db's reader of NAME lines) are named in QUELVAR_MAN and
// QUELVAR_LEXGROG.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string_view>

#include "res/resourcetable.h"
#include "tests/support/printers.h"

namespace {

struct ProcessRun {
    bool finished = false;
    int exitCode = -1;
    QString out, err;
};

ProcessRun runProcess(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun result;
    result.finished =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString fromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty()) ADD_FAILURE() << name << " is not set";
    return value;
}

QString pagePath(const char* page) {
    return fromEnvironment("QUELVAR_MAN_PAGES") + "/" + page + ".1.gz";
}

// The environment man renders in: 80 columns, no pager, no formatting kept.
QProcessEnvironment manEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANWIDTH", "80");
    environment.insert("MANPAGER", "cat");
    environment.insert("PAGER", "cat");
    environment.remove("MAN_KEEP_FORMATTING");
    return environment;
}

// A page as man renders it, in UTF-8, with any overstriking taken out and
// every run of blanks and line breaks made one space.
QString renderedPage(const char* page) {
    const ProcessRun man = runProcess(fromEnvironment("QUELVAR_MAN"),
                                      {"-E", "UTF-8", "-l", pagePath(page)}, manEnvironment());
    EXPECT_TRUE(man.finished);
    EXPECT_EQ(man.exitCode, 0) << man.err.toStdString();
    QString text = man.out;
    text.remove(QRegularExpression(".\b"));
    return text.simplified();
}

// Whether `token` stands in `text` on its own: not inside a longer option,
// word or key ("--help" is not in "--help-all", "F6" not in "Shift+F6").
bool standsIn(const QString& text, const QString& token) {
    const auto joins = [](QChar c) { return c.isLetterOrNumber() || c == '-' || c == '+'; };
    for (qsizetype at = text.indexOf(token); at >= 0; at = text.indexOf(token, at + 1)) {
        const qsizetype end = at + token.size();
        const bool before = at > 0 && joins(text[at - 1]);
        const bool after = end < text.size() && joins(text[end]);
        if (!before && !after) return true;
    }
    return false;
}

// Every option named anywhere in `text`: "-h", "--help", "--wind-speed",
// "-platform" (a dash or two and a letter, not inside a word or number).
QSet<QString> optionsIn(const QString& text) {
    static const QRegularExpression option("(?<![\\w-])(--?[A-Za-z][A-Za-z0-9-]*)");
    QSet<QString> options;
    for (const QRegularExpressionMatch& match : option.globalMatch(text)) {
        options << match.captured(1);
    }
    return options;
}

// The synopsis of each option line of a help text, as it would read in the
// page: its options and the value's placeholder in capitals, if it has one
// ("-h, --help", "--zero M", "--range FROM:TO:STEP", "--range R1,R2,...").
QStringList optionSynopses(const QString& help) {
    static const QRegularExpression line(
        "^ +(--?[A-Za-z][\\w-]*(?:, --?[A-Za-z][\\w-]*)*(?: [A-Z][A-Z0-9:,.]*(?=\\s|$))?)",
        QRegularExpression::MultilineOption);
    QStringList synopses;
    for (const QRegularExpressionMatch& match : line.globalMatch(help)) {
        synopses << match.captured(1).simplified();
    }
    return synopses;
}

// The arguments a Qt help text lists under "Arguments:".
QStringList positionalArguments(const QString& help) {
    QStringList names;
    const qsizetype section = help.indexOf("\nArguments:\n");
    if (section < 0) return names;
    static const QRegularExpression line("^  (\\S+)", QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : line.globalMatch(help.mid(section))) {
        names << match.captured(1);
    }
    return names;
}

struct Page {
    const char* page;
    const char* programVariable;  // names the built program
    const char* whatis;           // the NAME line as whatis reads it
    // The help whose options the page must name, and the fuller one whose
    // options are all the page may name (Qt's own, for quelvar).
    const char* help;
    const char* fullHelp;
};

const Page kPages[] = {
    {"quelvar", "QUELVAR_PROGRAM",
     "quelvar - trainer for long-range rifle shooting through a telescopic sight", "--help",
     "--help-all"},
    {"quelvar-table", "QUELVAR_TABLE",
     "quelvar-table - print a range card from quelvar's ballistic model", "--help", "--help"},
};

QString helpOf(const Page& page, const char* option) {
    const ProcessRun help = runProcess(fromEnvironment(page.programVariable), {option});
    EXPECT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_FALSE(help.out.isEmpty());
    return help.out;
}

TEST(ManPagesTest, RenderWithoutAWarningAndWithANameWhatisReads) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.page);
        const ProcessRun man =
            runProcess(fromEnvironment("QUELVAR_MAN"),
                       {"--warnings", "-E", "UTF-8", "-l", pagePath(page.page)}, manEnvironment());
        ASSERT_TRUE(man.finished);
        EXPECT_EQ(man.exitCode, 0);
        EXPECT_EQ(man.err, QString()) << "groff's warnings";
        EXPECT_TRUE(man.out.contains("EXIT STATUS")) << man.out.toStdString();

        const ProcessRun lexgrog =
            runProcess(fromEnvironment("QUELVAR_LEXGROG"), {pagePath(page.page)});
        ASSERT_TRUE(lexgrog.finished);
        EXPECT_EQ(lexgrog.exitCode, 0) << lexgrog.out.toStdString() << lexgrog.err.toStdString();
        EXPECT_EQ(lexgrog.out.trimmed(),
                  pagePath(page.page) + ": \"" + QString::fromUtf8(page.whatis) + "\"");
    }
}

TEST(ManPagesTest, NameEveryOptionAndArgumentOfTheHelp) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.page);
        const QString help = helpOf(page, page.help);
        const QString text = renderedPage(page.page);
        const QSet<QString> options = optionsIn(help);
        ASSERT_FALSE(options.isEmpty()) << help.toStdString();
        for (const QString& option : options) {
            EXPECT_TRUE(standsIn(text, option)) << "the page lacks " << option.toStdString();
        }
        // Each option as the help gives it, with its value: "--zero M".
        const QStringList synopses = optionSynopses(help);
        ASSERT_FALSE(synopses.isEmpty()) << help.toStdString();
        for (const QString& synopsis : synopses) {
            EXPECT_TRUE(text.contains(synopsis)) << "the page lacks " << synopsis.toStdString();
        }
        for (const QString& argument : positionalArguments(help)) {
            EXPECT_TRUE(text.contains("[" + argument + "]"))
                << "the synopsis lacks [" << argument.toStdString() << "]";
        }
    }
}

TEST(ManPagesTest, NameNoOptionTheProgramLacks) {
    for (const Page& page : kPages) {
        SCOPED_TRACE(page.page);
        const QSet<QString> known = optionsIn(helpOf(page, page.fullHelp));
        for (const QString& option : optionsIn(renderedPage(page.page))) {
            EXPECT_TRUE(known.contains(option)) << "the page names " << option.toStdString()
                                                << ", which " << page.fullHelp << " does not";
        }
    }
}

QString fromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The keys of every command row, and the key text of every menu entry
// ("&New\tCtrl+N"), in every popup of both menus, each once.
QStringList commandAndMenuKeys() {
    QStringList keys;
    for (const res::CommandRow& row : res::commandRows()) {
        for (std::string_view key : row.keys) {
            if (!key.empty()) keys << fromTable(key);
        }
    }
    const qsizetype commandKeys = keys.size();
    for (const res::Menu* menu : {&res::mainFrameMenu(), &res::shotTypeMenu()}) {
        for (const res::Popup& popup : menu->popups) {
            for (const res::MenuEntry& entry : popup.entries) {
                const qsizetype tab = fromTable(entry.text).indexOf('\t');
                if (tab >= 0) keys << fromTable(entry.text).mid(tab + 1);
            }
        }
    }
    EXPECT_GT(commandKeys, 0);
    EXPECT_GT(keys.size(), commandKeys) << "no menu entry shows a key";
    keys.removeDuplicates();
    return keys;
}

TEST(ManPagesTest, QuelvarNamesEveryKeyOfTheCommandsAndTheMenus) {
    const QStringList keys = commandAndMenuKeys();
    ASSERT_FALSE(keys.isEmpty());
    const QString text = renderedPage("quelvar");
    const qsizetype section = text.indexOf(" KEYS ");
    ASSERT_GE(section, 0) << "no KEYS section";
    const QString keysSection = text.mid(section, text.indexOf(" FILES ", section) - section);
    for (const QString& key : keys) {
        EXPECT_TRUE(standsIn(keysSection, key)) << "the KEYS section lacks " << key.toStdString();
    }
}

// The user's manual (docs/manual.md, named in QUELVAR_MANUAL) the same way:
// its Keys table, from its heading to the next, names every key.
TEST(ManualTest, ItsKeyTableNamesEveryKeyOfTheCommandsAndTheMenus) {
    const QStringList keys = commandAndMenuKeys();
    ASSERT_FALSE(keys.isEmpty());
    QFile file(fromEnvironment("QUELVAR_MANUAL"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("\n## Keys\n"));
    ASSERT_GE(section, 0) << "no Keys section";
    const qsizetype next = text.indexOf(QStringLiteral("\n## "), section + 1);
    QStringList table;
    for (const QString& line : text.mid(section, next - section).split('\n')) {
        if (line.startsWith('|')) table << line;
    }
    ASSERT_GT(table.size(), 2) << "the Keys section has no table";
    const QString rows = table.join('\n');
    for (const QString& key : keys) {
        EXPECT_TRUE(standsIn(rows, key)) << "the manual's key table lacks " << key.toStdString();
    }
}

}  // namespace
