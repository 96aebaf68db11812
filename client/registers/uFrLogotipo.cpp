/*
 * Builds the picture editor in its constructor and connects its buttons to the click methods,
 * which run inside ExecutaProtegido. A new picture takes its path from OpenPictureDialog, passes
 * through a QPixmap and reaches Logo if it could be read.
 */
#include "client/registers/uFrLogotipo.h"

#include "client/framework/uEditores.h"
#include "client/shell/uTrataErros.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace trandor::client {

TfFrLogotipo::TfFrLogotipo(QWidget* parent) : TfFrLayoutCtrl(parent)
{
    setObjectName("FrLogotipo");
    auto* h = new QHBoxLayout();
    Logo = new TImagem(this);
    Logo->setObjectName("Logo");
    Logo->setMinimumSize(120, 80);
    Logo->setScaledContents(true);
    auto* botoes = new QVBoxLayout();
    BtRemoveImagem = new QToolButton(this);
    BtRemoveImagem->setObjectName("BtRemoveImagem");
    BtRemoveImagem->setToolTip("Remover Imagem");
    BtRemoveImagem->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BtProcuraImagem = new QToolButton(this);
    BtProcuraImagem->setObjectName("BtProcuraImagem");
    BtProcuraImagem->setToolTip("Pesquisar arquivos de imagem");
    BtProcuraImagem->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    botoes->addWidget(BtRemoveImagem);
    botoes->addWidget(BtProcuraImagem);
    botoes->addStretch(1);
    h->addWidget(Logo, 1);
    h->addLayout(botoes);
    LayoutControlGroup_Root->addLayout(h);
    // Held as a std::function, so a caller can replace the dialog with its own source of a file
    // name before a click.
    OpenPictureDialog = [this] { return QFileDialog::getOpenFileName(this, {}, {}, "Bitmaps (*.bmp)"); };
    connect(BtRemoveImagem, &QToolButton::clicked, this, [this] { ExecutaProtegido([this] { BtRemoveImagemClick(); }); });
    connect(BtProcuraImagem, &QToolButton::clicked, this,
            [this] { ExecutaProtegido([this] { BtProcuraImagemClick(); }); });
}

void TfFrLogotipo::BtProcuraImagemClick()
{
    // Calling an empty std::function throws, so an unset dialog is treated like a cancelled one.
    const QString arquivo = OpenPictureDialog ? OpenPictureDialog() : QString();
    if (arquivo.isEmpty()) return;   // cancelled: the picture stays as it was
    QPixmap p(arquivo);
    // QPixmap is null when the file cannot be read as an image; the current picture then stays,
    // with no message.
    if (!p.isNull()) Logo->setPixmap(p);
}

void TfFrLogotipo::BtRemoveImagemClick() { Logo->Limpar(); }

} // namespace trandor::client
