/*
 * Fills an editor's text, lookup and drop-down fields from a picked row without overwriting the
 * clerk's own entry. Each overload reads the field's current value, lets DoBalconista compare it
 * with the value remembered from the last pick, then writes the new value and remembers it in
 * turn. That memory is a dynamic property on the field, so it lives and dies with the widget.
 */
#include "client/framework/uPreencheVazios.h"

#include <QLineEdit>
#include <QVariant>

#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"

namespace trandor::client {

namespace {

// The value the last pick put into the field (kept on the field itself).
constexpr const char* kTrazido = "trandor_valorTrazidoDoRegistro";

// The field's value is the clerk's: not empty and not what a pick brought.
bool DoBalconista(QObject* campo, const QString& atual)
{
    if (atual.trimmed().isEmpty())
        return false;
    const QVariant trazido = campo->property(kTrazido);
    // After a pick brings "Recife", a field still reading "Recife" may be replaced; once edited to
    // "Olinda" it differs and stays.
    return !trazido.isValid() || trazido.toString() != atual;
}

} // namespace

void PreencheSeVazio(QLineEdit* campo, const std::string& valor)
{
    if (!campo || DoBalconista(campo, campo->text()))
        return;
    campo->setText(QString::fromStdString(valor));
    // Read back from the field, since QLineEdit may shorten the text to its maximum length;
    // remembering `valor` could then make the field look edited.
    campo->setProperty(kTrazido, campo->text());
}

void PreencheSeVazio(TfFrEditCombo* campo, const std::string& chave)
{
    if (!campo)
        return;
    // A value of zero or less counts as empty, so a lookup with nothing chosen gets filled.
    const QString atual = campo->GetValorToInteger() > 0 ? QString::fromStdString(campo->GetValor()) : QString();
    if (DoBalconista(campo, atual))
        return;
    campo->SetValor(chave);
    campo->setProperty(kTrazido, campo->GetValorToInteger() > 0 ? QString::fromStdString(campo->GetValor()) : QString());
}

void PreencheSeVazioPorCaption(TfFrComboDataset* campo, const std::string& caption)
{
    if (!campo)
        return;
    const QString atual = campo->GetValorToInteger() > 0 ? QString::fromStdString(campo->GetValor_Texto()) : QString();
    if (DoBalconista(campo, atual))
        return;
    if (!caption.empty())
        campo->SetIndexByCaption(caption);
    campo->setProperty(kTrazido, campo->GetValorToInteger() > 0 ? QString::fromStdString(campo->GetValor_Texto()) : QString());
}

} // namespace trandor::client
