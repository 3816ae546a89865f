/*
 * Applies a set-up to a temporary form and returns its canvas image.
 */
#include "SurfaceAfterSum.h"

#include "SetupBoxes.h"
#include "Unit1.h"

QImage surfaceAfterSum(const setup::Setup& s)
{
    TForm1 form;
    applySetup(form, s);
    return form.Image1->Canvas().image();
}
