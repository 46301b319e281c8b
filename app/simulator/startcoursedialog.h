#pragma once
// The Start Course dialog: a course of fire from a course file, from a
// course code typed or pasted, or a new one drawn by the generator from a
// seed, a count of problems, a share of near problems and an optional time
// limit, whose course code it shows as the fields change so that it can be
// handed on. Start reads the course; a course that cannot be read is
// refused in a message box naming the place (the file's line and column, the
// problem, the code's column, the field), and the dialog stays open with the
// focus on the field at fault.
//
// Browse starts in the folder of the courses the program makes (the
// weak-spot courses), where there is one.
//
// Every modal run it makes (itself, Browse's file dialog, the refusals) goes
// through platform::runModal.

#include <QDialog>

#include <optional>

#include "app/simulator/coursesource.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class StartCourseDialog : public QDialog {
    Q_OBJECT
public:
    explicit StartCourseDialog(QWidget* parent = nullptr);
    ~StartCourseDialog() override;

    // Chooses the way of a new course, the focus on its first field.
    void chooseNewCourse();

    // The course chosen, once the dialog was accepted.
    const std::optional<CourseSource>& chosen() const { return m_chosen; }

    // Start: the course read from the way chosen, or a refusal.
    void accept() override;

private:
    // The generator's settings from the fields, or the field at fault with
    // its words ("Problems: Please enter an integer between 1 and 100.").
    std::optional<courses::GeneratorSettings> generatorSettings(QString* fault,
                                                                QLineEdit** field) const;
    void showGeneratedCode();
    void browse();
    void drawSeed();
    void refuse(const QString& why, QLineEdit* field);

    QRadioButton* m_fromFile = nullptr;
    QRadioButton* m_fromCode = nullptr;
    QRadioButton* m_generate = nullptr;
    QLineEdit* m_file = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_seed = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_nearPercent = nullptr;
    QLineEdit* m_timeLimit = nullptr;
    QLineEdit* m_generatedCode = nullptr;
    QLabel* m_generatorWord = nullptr;
    std::optional<CourseSource> m_chosen;
};
