#pragma once
// Where a course of fire comes from: a course file (docs/course-format.md),
// a course code typed or pasted, or the generator's settings chosen in the
// Start Course dialog. This is the thin edge where the course file's bytes
// are read; the courses library reads them into a course. Every refusal names
// its place: the file and the line and column, the problem's number, or the
// code's column.

#include <QByteArray>
#include <QString>

#include <optional>

#include "courses/course.h"

// A course ready to run, and what it was made from.
struct CourseSource {
    courses::Course course;
    // The generator's settings of a generated course (from a code, from a
    // file's generator or from the dialog); none for a listed course.
    std::optional<courses::GeneratorSettings> generator;
    // The course file it was read from; empty when it came from a code or
    // the dialog.
    QString file;

    // The course code of a generated course, in its groups; empty for a
    // listed one.
    QString code() const;
};

// The folder where the program keeps the course files it makes (the
// weak-spot courses): courses/ in the user's data location
// (QStandardPaths::AppDataLocation); empty when there is no such location.
QString madeCoursesFolder();

// A generated course from `settings`, named "Course " and its code; none when
// the settings break their bounds, with the reason in `error`.
std::optional<CourseSource> generatedCourse(const courses::GeneratorSettings& settings,
                                            QString* error = nullptr);

// The course in the file named `encodedName` (its bytes as the system has
// them; `shownName` names it in messages). Only a regular file is read, and
// one larger than courses::kCourseFileMaxBytes is refused before it is read.
// None, with "<file>: <why>" in `error` ("/x/c.json: line 3, column 14: ...",
// "/x/c.json: problem 4: range 1200 is out of bounds (100 to 1000)"), for a
// file that cannot be read or is no course file.
std::optional<CourseSource> readCourseFileAt(const QByteArray& encodedName,
                                             const QString& shownName, QString* error = nullptr);
std::optional<CourseSource> readCourseFileAt(const QString& path, QString* error = nullptr);

// The generated course a course code stands for; none, with "course code
// "<text>": <why>" in `error`, for a text that is no code this program reads.
std::optional<CourseSource> courseFromCode(const QString& text, QString* error = nullptr);

// The command line's --course: a path that exists names a course file (even
// one that cannot be read), anything else is read as a course code.
std::optional<CourseSource> courseFromArgument(const QByteArray& encodedArgument,
                                               const QString& shownArgument,
                                               QString* error = nullptr);
