/*
 * Builds a dialog that turns one of three inputs, a course file, a course code or generator
 * settings, into a course to start. Three radio buttons hold the choice, and editing a field
 * selects the way it belongs to. The generator fields are read again at every change, so that the
 * new course's code, or the reason there is none, stays on show. Accepting reads only the chosen
 * way. The course is kept and the dialog closed only when that succeeds; otherwise the reason is
 * shown and the dialog stays open.
 */
#include "app/simulator/startcoursedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <random>

#include "app/simulator/wholenumberfield.h"
#include "platform/widgets/dialogbuttons.h"
#include "platform/widgets/modal.h"

namespace {

// The starting count and near share lie inside the ranges their hints name, so together with a
// drawn seed they make usable settings before anything is typed.
constexpr int kDefaultCount = 10;
constexpr int kDefaultNearPercent = 70;

// Puts a caption and its field in columns 1 and 2 of `row`; column 0 stays free as the indent
// under the radio buttons. The grid already belongs to the dialog's layout when this is called, so
// adding the widgets makes the dialog their parent and owner.
QLineEdit* addField(QGridLayout& grid, int row, const QString& label, const char* name,
                    const QString& placeholder = {}) {
    auto* caption = new QLabel(label);
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(placeholder);
    caption->setBuddy(field);
    grid.addWidget(caption, row, 1);
    grid.addWidget(field, row, 2);
    return field;
}

// The seed, a whole number of 32 bits: more than an int holds.
std::optional<std::uint32_t> seedOf(const QLineEdit& field, QString* words) {
    const QString text = field.text().trimmed();
    // Ten digits are as many as 4294967295 has, and any ten digits fit 64 bits, so the conversion
    // below cannot overflow. Leading zeros count towards the ten.
    bool digits = !text.isEmpty() && text.size() <= 10;
    for (const QChar c : text) {
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    const qulonglong value = digits ? text.toULongLong() : 0;
    // The length test alone is not enough: 4294967296 has ten digits too and is refused only by
    // this comparison.
    if (!digits || value > UINT32_MAX) {
        *words = StartCourseDialog::tr("Please enter an integer between 0 and %1.").arg(UINT32_MAX);
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

StartCourseDialog::StartCourseDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StartCourseDialog"));
    setWindowTitle(tr("Start Course"));
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    m_fromFile = new QRadioButton(tr("A course &file"));
    m_fromFile->setObjectName(QStringLiteral("fromFile"));
    grid->addWidget(m_fromFile, 0, 0, 1, 3, Qt::AlignLeft);
    m_file = addField(*grid, 1, tr("File:"), "courseFile", tr("a course file (.json)"));
    auto* browse = new QPushButton(tr("&Browse..."));
    browse->setObjectName(QStringLiteral("browse"));
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter in a
    // field could press Browse instead of Start.
    browse->setAutoDefault(false);
    grid->addWidget(browse, 1, 3);

    m_fromCode = new QRadioButton(tr("A course &code"));
    m_fromCode->setObjectName(QStringLiteral("fromCode"));
    grid->addWidget(m_fromCode, 2, 0, 1, 3, Qt::AlignLeft);
    m_code = addField(*grid, 3, tr("Code:"), "courseCode", tr("QC1-0000000-010-070-0"));

    m_generate = new QRadioButton(tr("A &new course"));
    m_generate->setObjectName(QStringLiteral("generate"));
    grid->addWidget(m_generate, 4, 0, 1, 3, Qt::AlignLeft);
    m_seed = addField(*grid, 5, tr("Seed:"), "seed");
    auto* newSeed = new QPushButton(tr("New &Seed"));
    newSeed->setObjectName(QStringLiteral("newSeed"));
    newSeed->setAutoDefault(false);
    grid->addWidget(newSeed, 5, 3);
    m_count = addField(*grid, 6, tr("Problems:"), "count", tr("1 to 100"));
    m_nearPercent = addField(*grid, 7, tr("Near share (%):"), "nearPercent", tr("0 to 100"));
    m_timeLimit =
        addField(*grid, 8, tr("Time limit (s):"), "timeLimit", tr("1 to 3600; empty: none"));
    m_generatedCode = addField(*grid, 9, tr("Its code:"), "generatedCode");
    m_generatedCode->setReadOnly(true);
    m_generatorWord = new QLabel;
    m_generatorWord->setObjectName(QStringLiteral("generatorWord"));
    m_generatorWord->setWordWrap(true);
    grid->addWidget(m_generatorWord, 10, 1, 1, 3);
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(2, 1);
    // The fields are wide enough for the longest code there is, time limit
    // and all, and for every hint: a code is read and copied whole.
    const QFontMetrics metrics = m_code->fontMetrics();
    int widest = metrics.horizontalAdvance(QStringLiteral("QC1-WWWWWWW-100-100-T3600-W"));
    for (const QLineEdit* field : {m_file, m_code, m_count, m_nearPercent, m_timeLimit}) {
        widest = std::max(widest, metrics.horizontalAdvance(field->placeholderText()));
    }
    grid->setColumnMinimumWidth(2, widest + 4 * metrics.averageCharWidth());

    column->addWidget(platform::acceptAndCancel(*this, tr("Start")));

    // Typing into a way's fields chooses that way.
    const auto chooses = [](QLineEdit* field, QRadioButton* way) {
        // textEdited is sent for typing but not for setText, so filling a field from code leaves
        // the chosen way alone. Code that wants the way changed must check the radio button
        // itself, as browse() and New Seed do.
        QObject::connect(field, &QLineEdit::textEdited, way, [way] { way->setChecked(true); });
    };
    chooses(m_file, m_fromFile);
    chooses(m_code, m_fromCode);
    for (QLineEdit* field : {m_seed, m_count, m_nearPercent, m_timeLimit}) {
        chooses(field, m_generate);
        // textChanged, unlike textEdited, also follows setText, so a newly drawn seed refreshes
        // the code as typing does.
        connect(field, &QLineEdit::textChanged, this, &StartCourseDialog::showGeneratedCode);
    }
    connect(browse, &QPushButton::clicked, this, &StartCourseDialog::browse);
    connect(newSeed, &QPushButton::clicked, this, [this] {
        drawSeed();
        m_generate->setChecked(true);
    });

    // These come after the connections, so each one refreshes the generated code. The first two
    // still find the seed empty and are refused; drawSeed() completes the settings.
    m_count->setText(QString::number(kDefaultCount));
    m_nearPercent->setText(QString::number(kDefaultNearPercent));
    drawSeed();
    m_fromCode->setChecked(true);
    m_code->setFocus();
}

StartCourseDialog::~StartCourseDialog() = default;

// Overrides the constructor's choice of the code way, and selects the count so that typing
// replaces it.
void StartCourseDialog::chooseNewCourse() {
    m_generate->setChecked(true);
    m_count->setFocus(Qt::OtherFocusReason);
    m_count->selectAll();
}

void StartCourseDialog::drawSeed() {
    std::random_device device;
    m_seed->setText(QString::number(device()));
}

// Reads the fields from the top and stops at the first one refused. Then `fault` holds the field's
// name and the reason, such as "Seed: Please enter an integer between 0 and 4294967295.", and
// `field` points at it. On success neither is touched.
std::optional<courses::GeneratorSettings> StartCourseDialog::generatorSettings(
    QString* fault, QLineEdit** field) const {
    courses::GeneratorSettings settings;
    QString words;
    const auto refused = [&](QLineEdit* at, const QString& name) {
        *fault = name + QStringLiteral(": ") + words;
        *field = at;
        return std::nullopt;
    };
    const std::optional<std::uint32_t> seed = seedOf(*m_seed, &words);
    if (!seed) return refused(m_seed, tr("Seed"));
    settings.seed = *seed;
    const std::optional<int> count = readWholeNumber(*m_count, courses::courselimits::kMinProblems,
                                                     courses::courselimits::kMaxProblems, &words);
    if (!count) return refused(m_count, tr("Problems"));
    settings.count = *count;
    const std::optional<int> near =
        readWholeNumber(*m_nearPercent, courses::courselimits::kMinNearPercent,
                        courses::courselimits::kMaxNearPercent, &words);
    if (!near) return refused(m_nearPercent, tr("Near share (%)"));
    settings.nearPercent = *near;
    // Blank is a valid answer here, unlike in the other fields: the limit then keeps the value
    // that GeneratorSettings starts with.
    if (!m_timeLimit->text().trimmed().isEmpty()) {
        const std::optional<int> limit =
            readWholeNumber(*m_timeLimit, courses::courselimits::kMinTimeLimit,
                            courses::courselimits::kMaxTimeLimit, &words);
        if (!limit) return refused(m_timeLimit, tr("Time limit (s)"));
        settings.timeLimitSeconds = *limit;
    }
    return settings;
}

// The reason may come from reading the fields or from generating the course. The refused field is
// ignored, because moving the focus here would interrupt typing.
void StartCourseDialog::showGeneratedCode() {
    QString fault;
    QLineEdit* field = nullptr;
    const std::optional<courses::GeneratorSettings> settings = generatorSettings(&fault, &field);
    const std::optional<CourseSource> course =
        settings ? generatedCourse(*settings, &fault) : std::nullopt;
    m_generatedCode->setText(course ? course->code() : QString());
    m_generatorWord->setText(course ? QString() : fault);
    m_generatorWord->setVisible(!course);
}

void StartCourseDialog::browse() {
    QFileDialog dialog(this, tr("Open Course"));
    // Set before the other properties, since Qt asks for this option ahead of them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that is not there is refused by the reading, with its reason,
    // not by a box of the file dialog's own.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("Course files (*.json)"), tr("All Files (*)")});
    if (!m_file->text().isEmpty()) {
        dialog.selectFile(m_file->text());
    } else if (const QString made = madeCoursesFolder(); QFileInfo(made).isDir()) {
        dialog.setDirectory(made);
    }
    // Cancelling leaves both the file field and the chosen way as they were.
    if (platform::runModal(dialog) != platform::kIdOk || dialog.selectedFiles().isEmpty()) {
        return;
    }
    m_file->setText(dialog.selectedFiles().constFirst());
    m_fromFile->setChecked(true);
}

void StartCourseDialog::refuse(const QString& why, QLineEdit* field) {
    QMessageBox box(QMessageBox::Warning, tr("Start Course"),
                    tr("The course cannot start: %1").arg(why), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("CourseRefused"));
    platform::runModal(box);
    // Done after the box has closed, so that the focus lands in the dialog with the refused text
    // ready to be typed over. A null field moves nothing.
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

// Start ends here. QDialog::accept() is reached only with a course in hand, so a refusal leaves
// the dialog open with its fields intact.
void StartCourseDialog::accept() {
    QString why;
    QLineEdit* field = nullptr;
    std::optional<CourseSource> course;
    if (m_fromFile->isChecked()) {
        field = m_file;
        if (m_file->text().isEmpty()) {
            why = tr("name a course file, or browse for one");
        } else {
            course = readCourseFileAt(m_file->text(), &why);
        }
    } else if (m_fromCode->isChecked()) {
        field = m_code;
        course = courseFromCode(m_code->text(), &why);
    } else {
        // If the settings are read but generatedCourse() refuses them, `field` is still null: the
        // reason is shown and no field is selected.
        if (const std::optional<courses::GeneratorSettings> settings =
                generatorSettings(&why, &field)) {
            course = generatedCourse(*settings, &why);
        }
    }
    if (!course) {
        refuse(why, field);
        return;
    }
    // Stored before the dialog closes, so the choice is in place once the modal run returns.
    m_chosen = std::move(course);
    QDialog::accept();
}
