#include "app/simulator/coursesource.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "courses/coursecode.h"
#include "courses/coursefile.h"
#include "courses/coursegenerator.h"
#include "courses/json.h"

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString tr(const char* text) { return QCoreApplication::translate("CourseSource", text); }

void say(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
}

// The bytes of the regular file `encodedName`, at most `limit` of them; none,
// with the reason, for anything else. The open never waits (a named pipe put
// there is refused, not waited on) and a device is never opened at all. A
// file larger than `limit` is refused by its size before anything is read.
std::optional<QByteArray> readRegularFile(const QByteArray& encodedName, qint64 limit,
                                          QString* reason) {
    struct stat before {};
    if (::stat(encodedName.constData(), &before) == 0 && !S_ISREG(before.st_mode)) {
        *reason = tr("not a regular file");
        return std::nullopt;
    }
    const int descriptor =
        ::open(encodedName.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        *reason = qt_error_string(errno);
        return std::nullopt;
    }
    QFile file;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        *reason = tr("not a regular file");
        return std::nullopt;
    }
    if (opened.st_size > limit) {
        ::close(descriptor);
        *reason = fromUtf8("the course file is " + std::to_string(opened.st_size) +
                           " bytes long, more than the limit of " + std::to_string(limit) +
                           " bytes (" + std::to_string(limit / 1024) + " KiB)");
        return std::nullopt;
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        *reason = file.errorString();
        return std::nullopt;
    }
    // One byte past the limit tells a file that grew meanwhile.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

QString madeCoursesFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/courses");
}

QString CourseSource::code() const {
    if (!generator) {
        return {};
    }
    const std::optional<std::string> text = courses::courseCode(*generator);
    return text ? fromUtf8(*text) : QString();
}

std::optional<CourseSource> generatedCourse(const courses::GeneratorSettings& settings,
                                            QString* error) {
    if (const auto fault = courses::generatorSettingsFault(settings)) {
        say(error, fromUtf8(*fault));
        return std::nullopt;
    }
    CourseSource source;
    source.generator = settings;
    source.course.name = "Course " + *courses::courseCode(settings);
    source.course.problems = courses::generateProblems(settings);
    return source;
}

std::optional<CourseSource> readCourseFileAt(const QByteArray& encodedName,
                                             const QString& shownName, QString* error) {
    QString reason;
    const std::optional<QByteArray> bytes =
        readRegularFile(encodedName, static_cast<qint64>(courses::kCourseFileMaxBytes), &reason);
    if (!bytes) {
        say(error, shownName + QStringLiteral(": ") + reason);
        return std::nullopt;
    }
    courses::CourseFileError fault;
    const std::optional<courses::CourseFile> file = courses::readCourseFile(
        std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), &fault);
    if (!file) {
        say(error, shownName + QStringLiteral(": ") + fromUtf8(fault.message));
        return std::nullopt;
    }
    CourseSource source;
    source.course = courses::courseOf(*file);
    if (const auto* settings = std::get_if<courses::GeneratorSettings>(&file->content)) {
        source.generator = *settings;
    }
    source.file = shownName;
    return source;
}

std::optional<CourseSource> readCourseFileAt(const QString& path, QString* error) {
    return readCourseFileAt(QFile::encodeName(path), path, error);
}

std::optional<CourseSource> courseFromCode(const QString& text, QString* error) {
    const QByteArray bytes = text.toUtf8();
    courses::CourseCodeError fault;
    const std::optional<courses::GeneratorSettings> settings = courses::readCourseCode(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &fault);
    // The text as the message quotes it: on one line, and not a page long.
    const QString shown =
        QString::fromStdString(courses::json::excerpt(text.simplified().toStdString()));
    if (!settings) {
        say(error, tr("course code \"%1\": %2").arg(shown, fromUtf8(fault.message)));
        return std::nullopt;
    }
    QString reason;
    std::optional<CourseSource> source = generatedCourse(*settings, &reason);
    if (!source) {
        say(error, tr("course code \"%1\": %2").arg(shown, reason));
    }
    return source;
}

std::optional<CourseSource> courseFromArgument(const QByteArray& encodedArgument,
                                               const QString& shownArgument, QString* error) {
    struct stat found {};
    if (!encodedArgument.isEmpty() && ::stat(encodedArgument.constData(), &found) == 0) {
        return readCourseFileAt(encodedArgument, shownArgument, error);
    }
    return courseFromCode(shownArgument, error);
}
