// The Start Course dialog driven as a user drives it: a course file typed or
// browsed for, a code typed or pasted, a new course's fields with the code
// shown as they change, and every refusal, which names its place in a
// message box and keeps the dialog open on the field at fault.
#include "app/simulator/startcoursedialog.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "courses/coursecode.h"
#include "courses/coursegenerator.h"
#include "tests/app/coursetest.h"
#include "tests/support/dialogdriver.h"
#include "tests/support/modalanswers.h"
#include "tests/support/printers.h"
#include "tests/support/widgettest.h"

namespace {

using quelvartest::answerFileDialog;
using quelvartest::captureMessage;
using quelvartest::click;
using quelvartest::fieldText;
using quelvartest::focused;
using quelvartest::ModalAnswers;
using quelvartest::type;

// The expected rows of the first test repeat these two problems value by value, so the two must
// change together. The second problem has no "timeLimit", which has to come back as an empty
// optional and not as 0.
const QByteArray kListed = R"({"version": 1, "name": "Short range", "problems": [
  {"range": 250, "windSpeed": 5, "windDirection": 90, "picture": "hostage", "timeLimit": 30},
  {"range": 620, "windSpeed": 12, "windDirection": 270, "picture": "standing"}
]})";

// Each test gets a fixture of its own and so a folder of its own; files written by one test are
// not there for the next.
class StartCourseDialogTest : public quelvartest::WidgetTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to write into a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }
    // Returns the very path it wrote to. The tests type that string into the dialog and also
    // expect it at the start of the refusal messages.
    QString file(const char* name, const QByteArray& content) {
        const QString path = QDir(m_scratch.path()).filePath(QString::fromLatin1(name));
        quelvartest::writeBytes(path, content);
        return path;
    }
    // Removes the folder and what was written into it when the fixture is destroyed.
    QTemporaryDir m_scratch;
};

// The result of courseCode is dereferenced unchecked, so the settings passed must be ones that
// have a code.
QString codeOf(const courses::GeneratorSettings& settings) {
    return QString::fromStdString(*courses::courseCode(settings));
}

TEST_F(StartCourseDialogTest, StartsACourseFromAFileACodeOrTheGenerator) {
    const QString listed = file("listed.json", kListed);
    const QString generated = file(
        "generated.json",
        R"({"version": 1, "name": "Mixed", "generator": {"seed": 7, "count": 3, "nearPercent": 50}})");
    // The fields are seed, count, near share in percent and time limit in seconds. The seed is
    // above 2147483647, so it would not survive a pass through a signed 32-bit integer.
    const courses::GeneratorSettings fromDialog{4000000000u, 12, 35, 45};
    struct Case {
        const char* what;
        // Run on the open dialog while runModal is waiting; it has to end by closing the dialog,
        // here through IDOK.
        quelvartest::ModalAnswers::Answer fill;
        std::string name;
        std::vector<courses::Problem> problems;
        QString code;  // empty for a listed course
    };
    // Where a course is generated, the expected problems come from generateProblems with the same
    // settings. These rows therefore check that the dialog hands the right settings on, not what
    // the generator makes of them.
    const Case cases[] = {
        {"a listed file, typed",
         [&](QDialog& d) {
             type(d, "courseFile", listed);  // typing chooses the way
             click(d, "IDOK");
         },
         "Short range",
         {{250, 5, 90, TargetPicture::Hostage, 30},
          {620, 12, 270, TargetPicture::SoldierStanding, {}}},
         {}},
        {"a generator's file, browsed for",
         [&](QDialog& d) {
             // The file dialog opens from within the click on "browse", while the outer answer is
             // still running, so its own answer has to be in place before that click.
             ModalAnswers browse{[&](QDialog& files) { answerFileDialog(files, generated); }};
             click(d, "browse");
             EXPECT_EQ(fieldText(d, "courseFile"), generated);
             // Nothing clicked this radio button: taking a file from the browser has to choose the
             // way as well as fill the field.
             EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("fromFile"))->isChecked());
             click(d, "IDOK");
         },
         "Mixed", courses::generateProblems({7, 3, 50, {}}), codeOf({7, 3, 50, {}})},
        {"a code pasted, with blanks and in lower case",
         [&](QDialog& d) {
             // The whole string goes in at once, with two leading blanks, lower-case letters and a
             // line break at the end. The course's name and code are still expected in the plain
             // form codeOf gives.
             d.findChild<QLineEdit*>(QStringLiteral("courseCode"))
                 ->insert(QStringLiteral("  ") + codeOf({123456789, 20, 70, 60}).toLower() +
                          QStringLiteral("\n"));
             click(d, "fromCode");
             click(d, "IDOK");
         },
         "Course " + codeOf({123456789, 20, 70, 60}).toStdString(),
         courses::generateProblems({123456789, 20, 70, 60}), codeOf({123456789, 20, 70, 60})},
        {"a new course, its code shown",
         [&](QDialog& d) {
             type(d, "seed", QStringLiteral("4000000000"));
             type(d, "count", QStringLiteral("12"));
             type(d, "nearPercent", QStringLiteral("35"));
             type(d, "timeLimit", QStringLiteral("45"));
             // Read before IDOK, so the code must already follow the typed fields while the dialog
             // is open.
             EXPECT_EQ(fieldText(d, "generatedCode"), codeOf({4000000000u, 12, 35, 45}));
             click(d, "IDOK");
         },
         "Course " + codeOf(fromDialog).toStdString(), courses::generateProblems(fromDialog),
         codeOf(fromDialog)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A new dialog for each case, so that no field or chosen way carries over from the case
        // before.
        StartCourseDialog dialog;
        // Set up before runModal, which does not return until the dialog has been closed.
        ModalAnswers answers{each.fill};
        EXPECT_EQ(platform::runModal(dialog), platform::kIdOk);
        EXPECT_EQ(answers.remaining(), 0);
        // Fatal, because the lines below dereference the chosen course.
        ASSERT_TRUE(dialog.chosen().has_value());
        EXPECT_EQ(dialog.chosen()->course.name, each.name);
        EXPECT_EQ(dialog.chosen()->course.problems, each.problems);
        // For the listed file the expected code is a null QString, which compares equal to an
        // empty one.
        EXPECT_EQ(dialog.chosen()->code(), each.code);
    }
}

TEST_F(StartCourseDialogTest, ARefusalNamesThePlaceAndKeepsTheDialogOpen) {
    const QString notJson = file("broken.json", "{\"version\": 1,\n  \"name\": \"x\",\n  [");
    // The list of problems is empty too, but the refusal must speak of the version.
    const QString later = file("later.json", R"({"version": 7, "name": "x", "problems": []})");
    // The first problem is in order and the second is not, which shows that the message counts
    // problems from 1: the range of 1200 is in "problem 2".
    const QString outOfBounds = file("far.json", R"({"version": 1, "name": "Far", "problems": [
      {"range": 300, "windSpeed": 0, "windDirection": 0, "picture": "standing"},
      {"range": 1200, "windSpeed": 0, "windDirection": 0, "picture": "standing"}]})");
    const QString notWhole = file("half.json", R"({"version": 1, "name": "Half", "problems": [
      {"range": 300, "windSpeed": 3.5, "windDirection": 0, "picture": "standing"}]})");
    // One byte over the limit: 64 x 1024 = 65536. Blanks alone are no JSON either, yet the size is
    // what must be reported.
    const QString large = file("large.json", QByteArray(65537, ' '));
    const QString missing = QDir(m_scratch.path()).filePath(QStringLiteral("missing.json"));
    const QString code = codeOf({123456789, 20, 70, 60});
    QString mistyped = code;
    // Puts a '3' at index 4, or a '4' if a '3' is there already, so the code always differs from
    // the real one. The replacement must itself be a character codes use, or the refusal would be
    // the one for "QC1-U" and not the failed check.
    mistyped[4] = mistyped[4] == QLatin1Char('3') ? QLatin1Char('4') : QLatin1Char('3');
    struct Case {
        const char* what;
        const char* way;    // the radio button
        const char* field;  // typed into, and focused after the refusal
        QString text;
        QString message;  // after "The course cannot start: "
    };
    // The numeric cases lie one step outside their ranges: 0 where 1 is the least, 101 where 100
    // is the most, and 4294967296, which is 2^32, for the seed. Text that is no number gets a
    // message without a range.
    const Case cases[] = {
        {"no file named", "fromFile", "courseFile", QString(),
         QStringLiteral("name a course file, or browse for one")},
        {"a missing file", "fromFile", "courseFile", missing,
         missing + QStringLiteral(": No such file or directory")},
        {"a folder", "fromFile", "courseFile", m_scratch.path(),
         m_scratch.path() + QStringLiteral(": not a regular file")},
        {"not JSON", "fromFile", "courseFile", notJson,
         notJson + QStringLiteral(": line 3, column 3: expected a member's key in double quotes, "
                                  "found '['")},
        {"a later version", "fromFile", "courseFile", later,
         later + QStringLiteral(": unknown course format version 7 (this program reads "
                                "version 1)")},
        {"a range out of bounds", "fromFile", "courseFile", outOfBounds,
         outOfBounds + QStringLiteral(": problem 2: range 1200 is out of bounds (100 to 1000)")},
        {"a wind not whole", "fromFile", "courseFile", notWhole,
         notWhole + QStringLiteral(": problem 1: wind speed 3.5 is not a whole number")},
        {"too large", "fromFile", "courseFile", large,
         large + QStringLiteral(": the course file is 65537 bytes long, more than the limit of "
                                "65536 bytes (64 KiB)")},
        {"a mistyped code", "fromCode", "courseCode", mistyped,
         QStringLiteral("course code \"") + mistyped +
             QStringLiteral("\": the course code does not check out: a character is mistyped, "
                            "or two are swapped")},
        {"a character no code has", "fromCode", "courseCode", QStringLiteral("QC1-U"),
         QStringLiteral("course code \"QC1-U\": 'U' at column 5 is not a course code character")},
        {"no code", "fromCode", "courseCode", QString(),
         QStringLiteral("course code \"\": the course code is empty")},
        {"no problems", "generate", "count", QStringLiteral("0"),
         QStringLiteral("Problems: Please enter an integer between 1 and 100.")},
        {"a share of more than all", "generate", "nearPercent", QStringLiteral("101"),
         QStringLiteral("Near share (%): Please enter an integer between 0 and 100.")},
        {"a time limit of nothing", "generate", "timeLimit", QStringLiteral("0"),
         QStringLiteral("Time limit (s): Please enter an integer between 1 and 3600.")},
        {"a time limit in words", "generate", "timeLimit", QStringLiteral("a minute"),
         QStringLiteral("Time limit (s): Please enter an integer.")},
        {"a seed past 32 bits", "generate", "seed", QStringLiteral("4294967296"),
         QStringLiteral("Seed: Please enter an integer between 0 and 4294967295.")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        StartCourseDialog dialog;
        QString said;
        QString focus;
        // Starts as something no case expects: if the answer never ran, the check for an empty
        // code below would fail and not pass by accident.
        QString shownCode = QStringLiteral("<unread>");
        bool stillOpen = false;
        // Two answers in the order the dialogs appear: the first works the Start Course dialog,
        // the second takes the message box that its IDOK click brings up.
        ModalAnswers answers{[&](QDialog& d) {
                                 // The way is chosen by its button first, so the cases with an
                                 // empty text do not depend on typing to choose it.
                                 click(d, each.way);
                                 type(d, each.field, each.text);
                                 shownCode = fieldText(d, "generatedCode");
                                 // The message box opens and is answered inside this click, so the
                                 // next two lines see the dialog as the refusal left it.
                                 click(d, "IDOK");
                                 stillOpen = d.isVisible();
                                 focus = focused(d);
                                 // Visibility and focus have to be read before this closes the
                                 // dialog. The refusal leaves it open, so without this runModal
                                 // would not return.
                                 d.reject();
                             },
                             captureMessage(said)};
        EXPECT_EQ(platform::runModal(dialog), platform::kIdCancel);
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_EQ(said, QStringLiteral("The course cannot start: ") + each.message);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, QString::fromLatin1(each.field));
        EXPECT_FALSE(dialog.chosen().has_value());
        // A new course's fault is shown in the dialog as it is typed; its
        // code is not.
        if (QString::fromLatin1(each.way) == QLatin1String("generate")) {
            EXPECT_EQ(shownCode, QString());
            // The label carries the bare message, without the "The course cannot start: " of the
            // message box. It can still be read here because the dialog object outlives its modal
            // run.
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("generatorWord"))->text(),
                      each.message);
        }
    }
}

// A new course's fields at the ends of their ranges: each one taken, the
// course made and its code shown.
TEST_F(StartCourseDialogTest, ANewCoursesFieldsTakeTheirBounds) {
    // The first row holds every lowest value and the second every highest, matching the ranges
    // named in the refusals above. Each row must set a time limit, since the loop dereferences it.
    const courses::GeneratorSettings cases[] = {
        {0, 1, 0, 1},
        {4294967295u, 100, 100, 3600},
    };
    for (const courses::GeneratorSettings& each : cases) {
        const QString code = codeOf(each);
        SCOPED_TRACE(code.toStdString());
        StartCourseDialog dialog;
        QString shown;
        ModalAnswers answers{[&](QDialog& d) {
            type(d, "seed", QString::number(each.seed));
            type(d, "count", QString::number(each.count));
            type(d, "nearPercent", QString::number(each.nearPercent));
            type(d, "timeLimit", QString::number(*each.timeLimitSeconds));
            shown = fieldText(d, "generatedCode");
            click(d, "IDOK");
        }};
        EXPECT_EQ(platform::runModal(dialog), platform::kIdOk);
        EXPECT_EQ(answers.remaining(), 0);
        EXPECT_EQ(shown, code);
        ASSERT_TRUE(dialog.chosen().has_value());
        EXPECT_EQ(dialog.chosen()->code(), code);
        EXPECT_EQ(dialog.chosen()->course.problems, courses::generateProblems(each));
    }
}

// Only "newSeed" is clicked and nothing is typed, so the count of 10 and the near share of 70
// checked below are the values the dialog opens with.
TEST_F(StartCourseDialogTest, NewSeedDrawsAnotherSeedAndItsCode) {
    StartCourseDialog dialog;
    QStringList seeds;
    QStringList codes;
    ModalAnswers answers{[&](QDialog& d) {
        for (int draw = 0; draw < 3; ++draw) {
            click(d, "newSeed");
            seeds << fieldText(d, "seed");
            codes << fieldText(d, "generatedCode");
        }
        click(d, "IDOK");
    }};
    // Fatal, because the lists are indexed below and would be empty if the answer had not run.
    ASSERT_EQ(platform::runModal(dialog), platform::kIdOk);
    // Three draws of 32 bits: alike only by a chance too small to matter.
    EXPECT_FALSE(seeds[0] == seeds[1] && seeds[1] == seeds[2]) << seeds.join(' ').toStdString();
    for (int draw = 0; draw < 3; ++draw) {
        // Reading the code back and comparing its seed with the field's text shows that each draw
        // changed both together, leaving no code from an earlier seed.
        const auto settings = courses::readCourseCode(codes[draw].toStdString());
        ASSERT_TRUE(settings.has_value()) << codes[draw].toStdString();
        EXPECT_EQ(QString::number(settings->seed), seeds[draw]);
        EXPECT_EQ(settings->count, 10);
        EXPECT_EQ(settings->nearPercent, 70);
    }
    ASSERT_TRUE(dialog.chosen().has_value());
    // Three seeds were drawn before IDOK; the course started must be that of the last.
    EXPECT_EQ(dialog.chosen()->code(), codes.last());
}

// A code is read and copied whole: the longest one there is, time limit and
// all, and every field's hint fit their fields as the dialog opens.
TEST_F(StartCourseDialogTest, TheLongestCodeAndEveryHintShowWhole) {
    StartCourseDialog dialog;
    // Collects each text that does not fit together with the room it had, so one run reports on
    // every field before the check fails.
    std::vector<std::pair<std::string, int>> cut;
    ModalAnswers answers{[&](QDialog& d) {
        // The highest value in each field, so that the code shown is at its longest.
        type(d, "seed", QStringLiteral("4294967295"));
        type(d, "count", QStringLiteral("100"));
        type(d, "nearPercent", QStringLiteral("100"));
        type(d, "timeLimit", QStringLiteral("3600"));
        for (const char* name :
             {"courseFile", "courseCode", "count", "nearPercent", "timeLimit", "generatedCode"}) {
            auto* field = d.findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(field, nullptr) << name;
            // The code is measured as the field's text, the others by their hints. A hint stays
            // readable as a property even after a value has been typed over it, as in "count".
            const QString shown = QString::fromLatin1(name) == QLatin1String("generatedCode")
                                      ? field->text()
                                      : field->placeholderText();
            const int room = field->width() - 8;  // the frame and the text margins
            if (field->fontMetrics().horizontalAdvance(shown) > room) {
                cut.emplace_back(shown.toStdString(), room);
            }
        }
        click(d, "IDCANCEL");
    }};
    platform::runModal(dialog);
    // If the answer had not run, the list would be empty and the next check would pass without
    // measuring anything.
    EXPECT_EQ(answers.remaining(), 0);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(cut.empty()) << cut.front().first << " in " << cut.front().second << " px";
}

}  // namespace
