#pragma once
// The range card window: for one simulator's zero, clicks and wind, over a
// span of ranges and a step chosen in its fields, where a shot lands and the
// clicks to dial at each range, row for row as quelvar-table computes them
// (training/rangecard.h). It follows its simulator: when the settings change
// there, the card changes with them; when the simulator is closed, the card
// keeps the settings it last had. It is not modal. While its simulator's
// wind drill is on, the card hides the wind and the windage (the settings'
// wind, the dx and windage columns), and saving and printing wait until the
// drill is off; turning it off shows them again.
//
// A field that is refused (not a whole number, out of bounds, From beyond
// To) is named in the window and changes nothing: the card shown stays, and
// saving and printing wait until the fields read again. The card is saved as
// CSV (the bytes quelvar-table --format csv prints for the same settings) and
// as PDF, and printed on the printer chosen in Print Setup; saves are whole
// or not at all (app/windows/tablewindow.h).

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "app/windows/tablewindow.h"
#include "training/clicksearch.h"
#include "training/rangecard.h"

class CShotDialog1;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class RangeCardWindow : public TableWindow {
    Q_OBJECT
public:
    // The card of `view`'s settings, named after its simulator (`simulator`,
    // "Quelvar1"); a window of its own over `parent`, which owns it.
    RangeCardWindow(CShotDialog1& view, QString simulator, PrinterChoice printer, QWidget* parent);
    ~RangeCardWindow() override;

    const training::ShotSettings& settings() const { return m_settings; }
    const training::RangeSpan& span() const { return m_span; }
    const std::vector<training::RangeCardRow>& rows() const { return m_rows; }
    CShotDialog1* view() const;
    PrintedTable printedTable() const override;

protected:
    std::string csv() const override;
    QString fileStem() const override;

private:
    // The settings anew from the simulator, if it is still there.
    void followSettings();
    // The span from the fields: the card anew when they read, the refusal
    // named when not.
    void readFields();
    void showCard();
    QString settingsLine() const;
    // The simulator's wind drill is on: the card keeps its wind to itself.
    bool windHidden() const;
    // The buttons that save and print, enabled when the fields read and the
    // wind is not hidden.
    void enableCardButtons();

    QPointer<CShotDialog1> m_view;
    QString m_simulator;
    training::ShotSettings m_settings;
    training::RangeSpan m_span;
    std::vector<training::RangeCardRow> m_rows;
    QLabel* m_settingsLabel = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_step = nullptr;
    QLabel* m_word = nullptr;
    QTableWidget* m_table = nullptr;
    QList<QPushButton*> m_cardButtons;  // those that need a card the fields agree with
    QLabel* m_hiddenWord = nullptr;
    bool m_fieldsRead = true;
};
