/*
 * Publishes the form's fields and timer handler under the names a form file uses, and moves the
 * caption's alignment on at each timer event. The strings in the table must match the form file.
 */
#include "TourForm.h"

namespace vemla::demo {

// clang-format off
VCL_PUBLISHED(TTourForm,
    Field("Stage",        &TTourForm::Stage),
    Field("TickerLabel",  &TTourForm::TickerLabel),
    Method("TickerTimer", &TTourForm::TickerTimer))
// clang-format on

VCL_REGISTER_CLASSES(TTourForm)

void TTourForm::TickerTimer(vcl::TObject*) {
    // Without a stage nothing moves, so nothing is counted either.
    if (Stage == nullptr) return;
    switch (Stage->GetAlignment()) {
    case vcl::taLeftJustify:
        Stage->SetAlignment(vcl::taCenter);
        break;
    case vcl::taCenter:
        Stage->SetAlignment(vcl::taRightJustify);
        break;
    // Right-justified lands here and closes the circle.
    default:
        Stage->SetAlignment(vcl::taLeftJustify);
        break;
    }
    ++FMoves;
    if (TickerLabel != nullptr)
        TickerLabel->SetCaption("The ticker has moved the stage's caption " + std::to_string(FMoves) +
                                (FMoves == 1 ? " time" : " times") + "; the radio group follows on its own.");
}

} // namespace vemla::demo
