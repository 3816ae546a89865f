/*
 * Builds the main window and routes its events. The stored layout is loaded first, because the
 * later steps use its controls; FormCreate then draws through Reticula.
 */
#include "Unit1.h"

#include "Accessibility.h"
#include "HelpText.h"

TForm1::TForm1()
{
    loadStoredLayout(*this, StoredSettings(), StoredLayout());
    Memo1->SetLines(helpText());
    a11y::setUp(*this);
    FormCreate(this);
}

void TForm1::FormCreate(TObject*) { Reticula(); }

void TForm1::BtBorraClick(TObject*) { Borra(); }

void TForm1::BtSumaClick(TObject*) { Suma(); }

void TForm1::SpinEdit1Change(TObject*) { Suma(); }

void TForm1::BtInfoClick(TObject*) { Memo1->setVisible(true); }

void TForm1::Memo1Click(TObject*) { Memo1->setVisible(false); }
