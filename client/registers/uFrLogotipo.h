// TfFrLogotipo: a small picture editor (a company's logo): the picture, a
// button that clears it and one that loads a bitmap file. Disabling the
// screen's controls leaves its buttons as they are.
#pragma once
#include "client/framework/uFrLayoutCtrl.h"

#include <functional>

class QToolButton;

namespace trandor::client {

class TImagem;

class TfFrLogotipo : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    explicit TfFrLogotipo(QWidget* parent = nullptr);

    TImagem* Logo = nullptr;
    QToolButton* BtRemoveImagem = nullptr;
    QToolButton* BtProcuraImagem = nullptr;
    // The picture-open dialog ("Bitmaps (*.bmp)"); the chosen file, or empty when cancelled.
    std::function<QString()> OpenPictureDialog;

    void BtProcuraImagemClick();
    void BtRemoveImagemClick();
    void EnableAll(bool) override {}
};

} // namespace trandor::client
