/*
 * Builds the window from its stored layout and passes button and box events to the drawing
 * methods.
 */
#include "Unit1.h"

#include "Accessibility.h"
#include "window/HelpText.h"
#include "PlotMenu.h"

#include <array>

TForm1::TForm1()
{
    // The layout comes first because it fills the control pointers, such as Memo1, that the next
    // steps use.
    loadStoredLayout(*this, StoredSettings(), StoredLayout());
    Memo1->SetLines(TMemo::LinesOf(helpText()));
    a11y::setUp(*this);
    installPlotMenu(*this);
    FormCreate(this);
}

TSpinEdit* TForm1::AmplitudeBox(int k) const
{
    // k must be 2 to 7: 2 gives index 0, 7 gives index 5.
    return std::array{SpEd2A, SpEd3A, SpEd4A, SpEd5A, SpEd6A, SpEd7A}[std::size_t(k - 2)];
}

TSpinEdit* TForm1::PhaseBox(int k) const
{
    return std::array{SpEd2F, SpEd3F, SpEd4F, SpEd5F, SpEd6F, SpEd7F}[std::size_t(k - 2)];
}

void TForm1::FormCreate(TObject*) { Reticula(); }

void TForm1::BtBorraClick(TObject*) { Borra(); }

void TForm1::BtSumaClick(TObject*) { Suma(); }

void TForm1::SpinEdit1Change(TObject*) { Suma(); }

void TForm1::BtInfoClick(TObject*) { Memo1->setVisible(true); }

void TForm1::Memo1Click(TObject*) { Memo1->setVisible(false); }
