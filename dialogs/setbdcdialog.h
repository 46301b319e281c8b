#pragma once
// "Set BDC" (template IDD_SET_BDC): the zero range of the bullet drop
// compensator, one of ten radio buttons from 100 to 1000 metres. It opens
// with none marked, is not told the current zero range and has no data
// exchange; the last button clicked decides. OK before any choice leaves no
// value, and the view then keeps the zero as it is, so the state stays one of
// the ten steps the ballistic solution knows. The ten buttons are one tab
// stop, and the arrow keys choose among them, so the keyboard alone can set
// the zero; reaching the group with Tab marks nothing.
//
//   CSetBdcDialog dialog;
//   if (dialog.DoModal() == platform::kIdOk && dialog.m_nBdcRange) {
//       state.m_nZeroRange = *dialog.m_nBdcRange;
//   }

#include <optional>

#include "platform/widgets/dataexchange.h"

class CSetBdcDialog : public platform::ExchangeDialog {
    Q_OBJECT
public:
    explicit CSetBdcDialog(QWidget* parent = nullptr);

    // The metres of the button clicked last; no value until one is clicked.
    std::optional<int> m_nBdcRange;

public slots:
    // Each stores its button's metres in m_nBdcRange and nothing else.
    void OnBdc100();
    void OnBdc200();
    void OnBdc300();
    void OnBdc400();
    void OnBdc500();
    void OnBdc600();
    void OnBdc700();
    void OnBdc800();
    void OnBdc900();
    void OnBdc1000();
};
