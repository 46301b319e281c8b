#pragma once
// "Adjust Scope" (template IDD_ADJUST_SCOPE): elevation and windage in clicks
// of 1/4 MOA, each split into a pair of fields (see adjustscope.h). The
// stepping buttons work on the members and write all four back into the
// fields, replacing anything typed since; OK reads and checks Up, Down, Left,
// Right in that order.
//
//   CAdjustScopeDialog dialog;
//   const ScopeFields opening = splitScope(state.m_nElevation, state.m_nWindage);
//   dialog.m_nUp = opening.up;  // and m_nDown, m_nLeft, m_nRight
//   if (dialog.DoModal() == platform::kIdOk) {
//       const ScopeFields chosen{dialog.m_nUp, dialog.m_nDown, dialog.m_nLeft, dialog.m_nRight};
//       state.m_nElevation = elevationOf(chosen);
//       state.m_nWindage = windageOf(chosen);
//   }

#include "dialogs/adjustscope.h"
#include "platform/widgets/dataexchange.h"

class QLineEdit;

class CAdjustScopeDialog : public platform::ExchangeDialog {
    Q_OBJECT
public:
    explicit CAdjustScopeDialog(QWidget* parent = nullptr);

    // The four members, all 0 after construction. Valid on OK: Up 0..500,
    // Down -500..0, Left 0..1000, Right 0..1000.
    int m_nUp = 0;
    int m_nDown = 0;
    int m_nLeft = 0;
    int m_nRight = 0;

public slots:
    void OnAdjustUp();
    void OnAdjustDown();
    void OnAdjustLeft();
    void OnAdjustRight();
    void OnClear();

protected:
    void DoDataExchange(platform::DataExchange& exchange) override;

private:
    // Applies a stepping rule to the members as they are (the fields are not
    // read), then shows all four in the fields.
    void step(void (*rule)(ScopeFields&));

    QLineEdit* m_upEdit = nullptr;
    QLineEdit* m_downEdit = nullptr;
    QLineEdit* m_leftEdit = nullptr;
    QLineEdit* m_rightEdit = nullptr;
};
