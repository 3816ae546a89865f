/*
 * Copies values between the form's boxes and a Setup, storing harmonic k at array index k -
 * kFirstHarmonic.
 */
#include "SetupBoxes.h"

#include "Unit1.h"

#include <utility>

setup::Setup readSetup(const TForm1& form)
{
    setup::Setup s;
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k)
        s.amplitude[k - setup::kFirstHarmonic] = form.AmplitudeBox(k)->Value();
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k)
        s.phase[k - setup::kFirstHarmonic] = form.PhaseBox(k)->Value();
    s.scale = form.SpinEdit1->Value();
    return s;
}

namespace {

// Sets a box's text with its change handler held back.
void writeQuietly(TSpinEdit* box, std::int32_t value)
{
    // With OnChange empty, SetValue cannot reach SpinEdit1Change, which would draw the sum of a
    // half-written set-up.
    TNotifyEvent onChange = std::exchange(box->OnChange, {});
    box->SetValue(value);
    box->OnChange = std::move(onChange);
}

} // namespace

void applySetup(TForm1& form, const setup::Setup& s)
{
    writeQuietly(form.SpinEdit1, s.scale);
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k) {
        writeQuietly(form.AmplitudeBox(k), s.amplitude[k - setup::kFirstHarmonic]);
        writeQuietly(form.PhaseBox(k), s.phase[k - setup::kFirstHarmonic]);
    }
    // The handlers were held back above, so this call draws the sum, even if no value differs.
    form.SpinEdit1Change(form.SpinEdit1);
}
