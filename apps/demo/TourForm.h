// The tour's form class: a form with a ticker that moves the stage's caption by itself, so that a
// person sees the bound controls follow a property that nobody types into.
#pragma once

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

namespace vemla::demo {

class TTourForm : public vcl::TForm {
    VCL_CLASS(TTourForm, vcl::TForm)
public:
    using vcl::TForm::TForm;

    // Bound by name when the tour's form file is read.
    vcl::TPanel* Stage = nullptr;
    vcl::TLabel* TickerLabel = nullptr;

    // The ticker's OnTimer: moves the stage's caption one place on (left, centre, right, left ...)
    // and says so in TickerLabel.
    void TickerTimer(vcl::TObject* Sender);

    int Moves() const { return FMoves; }

private:
    int FMoves = 0;
};

} // namespace vemla::demo
