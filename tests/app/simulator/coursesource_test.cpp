// Where a course comes from: course files read at the edge (only regular
// files, the size limit before reading, every refusal naming the file and the
// place), course codes, and --course's rule that a path that exists is a
// file and anything else a code.
#include "app/simulator/coursesource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "courses/coursecode.h"
#include "courses/coursefile.h"
#include "courses/coursegenerator.h"
#include "tests/support/printers.h"

namespace {

// Checks the three ways to a course by comparing either the returned source or the exact error
// text. Tests put files into a scratch folder through the fixture's helpers, then call
// readCourseFileAt, courseFromArgument or generatedCourse, each of which gives an empty optional
// and fills the error string when it refuses. Two tests run tables of cases whose expected error
// doubles as the switch: an empty one means the call must succeed. Courses with generator settings
// are also compared with what the courses library makes from the same settings.
class CourseSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }
    // Only builds the name and creates nothing, which is how a test gets a path that is surely
    // missing.
    QString path(const char* name) const {
        return QDir(m_scratch.path()).filePath(QString::fromLatin1(name));
    }
    // The check is EXPECT because ASSERT needs a function returning void. The QFile closes as it
    // goes out of scope, so the content is on disk before the caller reads it.
    QString write(const char* name, const QByteArray& content) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path(name);
    }
    // GoogleTest builds a new fixture for each test, so each has its own folder, removed with its
    // contents when the test ends.
    QTemporaryDir m_scratch;
};

TEST_F(CourseSourceTest, AFileIsReadWholeOrRefusedNamingThePlace) {
    const QByteArray atTheLimit =
        R"({"version": 1, "name": "Padded", "problems": [{"range": 300, "windSpeed": 1, )"
        R"("windDirection": 2, "picture": "kneeling"}]})";
    QByteArray padded = atTheLimit;
    // Newlines after the closing brace are still valid JSON, so this file of exactly the limit
    // parses, and one more newline can be refused for its size alone.
    padded.append(
        QByteArray(static_cast<qsizetype>(courses::kCourseFileMaxBytes) - padded.size(), '\n'));
    const QString pipe = path("pipe");
    // Opening a pipe to read normally blocks until a writer comes. None does here, so a reader
    // that opened it that way before checking its kind would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* what;
        QString file;
        QString error;  // empty: read
    };
    // The write calls run while this table is built, so its files all exist before the first case
    // is read.
    const Case cases[] = {
        {"at the size limit", write("limit.json", padded), {}},
        {"a byte past it", write("past.json", padded + "\n"),
         QStringLiteral(": the course file is 65537 bytes long, more than the limit of 65536 "
                        "bytes (64 KiB)")},
        {"empty", write("empty.json", ""),
         QStringLiteral(": line 1, column 1: expected a value, found the end of the text")},
        {"a named pipe, which is never waited on", pipe, QStringLiteral(": not a regular file")},
        {"a folder", m_scratch.path(), QStringLiteral(": not a regular file")},
        {"missing", path("missing.json"), QStringLiteral(": No such file or directory")},
        {"through a regular file", write("plain", "x") + QStringLiteral("/course.json"),
         QStringLiteral(": Not a directory")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        QString error;
        const std::optional<CourseSource> source = readCourseFileAt(each.file, &error);
        if (each.error.isEmpty()) {
            ASSERT_TRUE(source.has_value()) << error.toStdString();
            EXPECT_EQ(source->course.name, "Padded");
            EXPECT_EQ(source->file, each.file);
            EXPECT_FALSE(source->generator.has_value());
            // A course listing its problems outright has no generator settings, hence no code.
            EXPECT_EQ(source->code(), QString());
        } else {
            EXPECT_FALSE(source.has_value());
            EXPECT_EQ(error, each.file + each.error);
        }
    }
}

TEST_F(CourseSourceTest, AGeneratorsFileHasItsCourseCode) {
    const QString file = write(
        "mixed.json",
        R"({"version": 1, "name": "Mixed practice", "generator": {"seed": 123456789, "count": 20, "nearPercent": 70, "timeLimit": 60}})");
    QString error;
    const std::optional<CourseSource> source = readCourseFileAt(file, &error);
    ASSERT_TRUE(source.has_value()) << error.toStdString();
    EXPECT_EQ(source->course.name, "Mixed practice");
    // The settings go in the order seed, count, nearPercent, timeLimit. Count 20, nearPercent 70
    // and timeLimit 60 show in the code below as 020, 070 and T0060.
    EXPECT_EQ(source->course.problems, courses::generateProblems({123456789, 20, 70, 60}));
    // The documented code of these settings.
    EXPECT_EQ(source->code(), QStringLiteral("QC1-03NQK8N-020-070-T0060-1"));
}

TEST_F(CourseSourceTest, CommandLinesCourseIsAFileWhenThePathExistsAndACodeOtherwise) {
    const QString code = QStringLiteral("QC1-03NQK8N-020-070-T0060-1");
    // A file named as a code is the file: the path exists.
    write("QC1-03NQK8N-020-070-T0060-1", "not JSON");
    // One slash and 39 x's make 40 characters, the longest text quoted whole. The slash in front
    // is what gets refused, at column 1.
    const QString forty = QStringLiteral("/") + QString(39, QLatin1Char('x'));
    struct Case {
        const char* what;
        QString argument;
        QString folder;  // the current folder while reading
        std::string name;
        QString error;
    };
    const Case cases[] = {
        {"a code", code, QString(), "Course " + code.toStdString(), {}},
        {"a code in lower case with blanks",
         QStringLiteral(" qc1 03nqk8n 020 070 t0060 1 "),
         QString(),
         "Course " + code.toStdString(),
         {}},
        {"a file named as the code", code, m_scratch.path(), "",
         code + QStringLiteral(": line 1, column 1: expected a value, found 'n'")},
        {"a path that is not there", path("course.json"), QString(), "",
         QStringLiteral("course code \"") + path("course.json").left(40) +
             QStringLiteral("...\": '/' at column 1 is not a course code character")},

        // The text is quoted whole up to 40 characters, and cut past them.
        {"a text of 40 characters", forty, QString(), "",
         QStringLiteral("course code \"") + forty +
             QStringLiteral("\": '/' at column 1 is not a course code character")},
        {"a text of 41 characters", forty + QLatin1Char('x'), QString(), "",
         QStringLiteral("course code \"") + forty +
             QStringLiteral("...\": '/' at column 1 is not a course code character")},
    };
    const QString before = QDir::currentPath();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The argument is a relative path, so the file named as the code is found only from the
        // scratch folder. The same text in the first case, read from the starting folder, is taken
        // as a code.
        if (!each.folder.isEmpty()) {
            ASSERT_TRUE(QDir::setCurrent(each.folder));
        }
        QString error;
        const std::optional<CourseSource> source =
            courseFromArgument(QFile::encodeName(each.argument), each.argument, &error);
        // Restored before the checks, since a failing ASSERT leaves the test at once and would
        // strand later tests in a deleted folder.
        QDir::setCurrent(before);
        if (each.error.isEmpty()) {
            ASSERT_TRUE(source.has_value()) << error.toStdString();
            EXPECT_EQ(source->course.name, each.name);
            // The lower-case spelling with blanks must also come back in the standard form,
            // capitals and dashes.
            EXPECT_EQ(source->code(), code);
            EXPECT_EQ(source->course.problems.size(), 20u);
        } else {
            EXPECT_FALSE(source.has_value());
            EXPECT_EQ(error, each.error);
        }
    }
}

TEST_F(CourseSourceTest, GeneratedCoursesAreNamedAfterTheirCode) {
    QString error;
    const auto source = generatedCourse({42, 3, 0, {}}, &error);
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->course.name, "Course " + *courses::courseCode({42, 3, 0, {}}));
    EXPECT_EQ(source->course.problems, courses::generateProblems({42, 3, 0, {}}));
    // Count 0 is just below the least allowed, 1.
    EXPECT_FALSE(generatedCourse({42, 0, 0, {}}, &error).has_value());
    EXPECT_EQ(error, QStringLiteral("generator: count 0 is out of bounds (1 to 100)"));
}

}  // namespace
