// The program's one window: its controls, their event handlers, and the
// drawing methods of the plot, which keep no state of their own: each reads
// the boxes and has the core draw on Image1's surface.
#pragma once

#include "platform/StoredLayout.h"

#include <cstdint>
#include <span>

class TForm1 : public TForm {
public:
    TForm1();

    TImage* Image1 = nullptr;
    TLabel* Lb0 = nullptr;
    TBitBtn* BtDibu = nullptr;
    TBitBtn* BtSale = nullptr;
    TBitBtn* BtDibu2 = nullptr;
    TLabel* LA2 = nullptr;
    TLabel* LA3 = nullptr;
    TLabel* LA4 = nullptr;
    TBitBtn* BtBorra = nullptr;
    TBitBtn* BtSuma = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TLabel* LbEsc = nullptr;
    TLabel* LA5 = nullptr;
    TLabel* LA6 = nullptr;
    TLabel* LA7 = nullptr;
    TLabel* Lb4p = nullptr;
    TLabel* Lb2p = nullptr;
    TLabel* Lb6p = nullptr;
    TLabel* Lb8p = nullptr;
    TLabel* Lb1p = nullptr;
    TLabel* Lb2n = nullptr;
    TLabel* Lb4n = nullptr;
    TSpinEdit* SpEd2F = nullptr;
    TSpinEdit* SpEd3F = nullptr;
    TSpinEdit* SpEd4F = nullptr;
    TSpinEdit* SpEd5F = nullptr;
    TSpinEdit* SpEd6F = nullptr;
    TSpinEdit* SpEd7F = nullptr;
    TSpinEdit* SpEd2A = nullptr;
    TSpinEdit* SpEd3A = nullptr;
    TSpinEdit* SpEd4A = nullptr;
    TSpinEdit* SpEd5A = nullptr;
    TSpinEdit* SpEd6A = nullptr;
    TSpinEdit* SpEd7A = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Lb6n = nullptr;
    TLabel* Lb8n = nullptr;
    TLabel* Lb1n = nullptr;
    TBitBtn* BtInfo = nullptr;
    TMemo* Memo1 = nullptr;

    void FormCreate(TObject* Sender);
    void BtDibuClick(TObject* Sender);
    void BtDibu2Click(TObject* Sender);
    void BtBorraClick(TObject* Sender);
    void BtSumaClick(TObject* Sender);
    void SpinEdit1Change(TObject* Sender);
    void BtInfoClick(TObject* Sender);
    void Memo1Click(TObject* Sender);

    // The amplitude and the phase box of harmonic k, 2 to 7.
    TSpinEdit* AmplitudeBox(int k) const;
    TSpinEdit* PhaseBox(int k) const;

    static const TFormSettings& StoredSettings();
    static std::span<const TControlRow<TForm1>> StoredLayout();

private:
    void Reticula();
    void Borra();
    double Armonico(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase);
    void Suma();
};
