#pragma once
// "Set BDC" (template IDD_SET_BDC): the zero range of the bullet drop
// compensator, one of ten radio buttons from 100 to 1000 metres. It opens
// with none marked and has no data exchange; the last button clicked decides.
//
//   CSetBdcDialog dialog;
//   if (dialog.DoModal() == platform::kIdOk) {
//       state.m_nZeroRange = dialog.ZeroRangeOr(state.m_nZeroRange);
//   }

#include <optional>

#include "platform/widgets/dataexchange.h"

class CSetBdcDialog : public platform::ExchangeDialog {
    Q_OBJECT
public:
    explicit CSetBdcDialog(QWidget* parent = nullptr);

    // The metres of the button clicked last; no value until one is clicked.
    std::optional<int> m_nBdcRange;

    // The zero range OK stands for: the choice, or `currentZeroRange` when
    // the user made none.
    int ZeroRangeOr(int currentZeroRange) const;

public slots:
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

private:
    void choose(int controlId);
};
