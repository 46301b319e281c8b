#pragma once
// "Actual Range" (template IDD_ACTUAL_RANGE): the true range to the target in
// whole metres, in a read-only field. It changes nothing; OK, Escape and the
// close box close it.
//
//   CActualRangeDialog dialog;
//   dialog.m_nRange = static_cast<int>(state.m_dRange);  // truncated toward zero
//   dialog.DoModal();

#include "platform/widgets/dataexchange.h"

class QLineEdit;

class CActualRangeDialog : public platform::ExchangeDialog {
    Q_OBJECT
public:
    explicit CActualRangeDialog(QWidget* parent = nullptr);

    // Metres to the target, 0 after construction; checked against 0..1000 on OK.
    int m_nRange = 0;

protected:
    void DoDataExchange(platform::DataExchange& exchange) override;

private:
    QLineEdit* m_rangeEdit = nullptr;
};
