#pragma once
// "Wind" (template IDD_WIND): the wind's speed in miles per hour and its
// direction in degrees. OK reads and checks the direction first, then the
// speed. There is no Cancel button; Escape and the close box cancel.
//
// The state's wind is always whole, so its integers carry it without loss:
//
//   CWindDialog dialog;
//   dialog.m_nWindSpeed = static_cast<int>(state.m_dWindSpeed);  // truncated toward zero
//   dialog.m_nWindDir = static_cast<int>(state.m_dWindDir);
//   if (dialog.DoModal() == platform::kIdOk) {
//       state.m_dWindSpeed = dialog.m_nWindSpeed;
//       state.m_dWindDir = dialog.m_nWindDir;
//   }

#include "platform/widgets/dataexchange.h"

class QLineEdit;

class CWindDialog : public platform::ExchangeDialog {
    Q_OBJECT
public:
    explicit CWindDialog(QWidget* parent = nullptr);

    // Both 0 after construction. Valid on OK: direction 0..359, speed 0..40.
    int m_nWindDir = 0;
    int m_nWindSpeed = 0;

public slots:
    // Sets both members to 0 and shows them, replacing what was typed; the
    // dialog stays open for OK.
    void OnZeroWind();

protected:
    void DoDataExchange(platform::DataExchange& exchange) override;

private:
    QLineEdit* m_speedEdit = nullptr;
    QLineEdit* m_directionEdit = nullptr;
};
