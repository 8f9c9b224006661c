/*
 * Builds and drives the dispensing form: four rows of barcode, quantity, read-only unit price and
 * eraser, plus a total entry that the screen creates through crearTotal. Every entry change is
 * first copied into the matching LineaDispensa, and the handlers then read the line, not the
 * widget. A barcode lookup goes through m_medicamentos and locks the row. Price and quantity
 * changes repair the price and recompute the total through Dispensacion::sumaPrecios, which writes
 * m_total, so crearTotal must run before any quantity or price text changes.
 */
#include "pharmacy/FormularioDispensa.h"

#include "screen/Largo.h"
#include "screen/Page.h"
#include "data/TSeguridad.h"
#include "pharmacy/LecturaEnCantidad.h"
#include "pharmacy/PrecioMedicamento.h"
#include "platform/Dialogs.h"
#include "platform/RegionalFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Dispensacion;

namespace {

void mensaje(const char* texto)
{
    // Takes a UTF-8 literal so the accented messages below reach the dialog intact.
    Dialogs::instance().message(QString::fromUtf8(texto));
}

// An amount's entry, as wide as `muestra` needs in the entry's own font and style (whatever
// style the window takes), with room for the wider border of the focus. A longer amount shows
// its leading digits: the cursor goes to its start on every change.
class CampoImporte : public QLineEdit
{
public:
    CampoImporte(const QString& muestra, QWidget* parent) : QLineEdit(parent), m_muestra(muestra)
    {
        // The fixed horizontal policy, together with minimumSizeHint equal to sizeHint, keeps the
        // layout from stretching or squeezing the entry.
        setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
        // A price or total set by the form is shown from its first digit instead of scrolled to
        // its end.
        connect(this, &QLineEdit::textChanged, this, [this] { setCursorPosition(0); });
    }
    QSize sizeHint() const override
    {
        // Qt's own hint is room for 17 'x' plus the frame, padding and margins.
        constexpr int kBordeConFoco = 2;
        const QFontMetrics fm = fontMetrics();
        QSize s = QLineEdit::sizeHint();
        // Swaps the width of Qt's 17 'x' sample for that of m_muestra and adds the focus border on
        // both sides. For a 60 px sample where 'x' is 6 px, the width changes by 60 - 102 + 4 =
        // -38.
        s.rwidth() +=
            fm.horizontalAdvance(m_muestra) - 17 * fm.horizontalAdvance(QLatin1Char('x')) + 2 * kBordeConFoco;
        return s;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QString m_muestra;
};

// An entry carrying its name and prompt.
template <typename Campo> Campo* nombrar(Campo* campo, const QString& name, const QString& prompt)
{
    campo->setObjectName(name);
    campo->setPlaceholderText(prompt);
    return campo;
}

CampoImporte* campoImporte(const QString& name, const QString& prompt, const QString& muestra,
                           QWidget* parent)
{
    // Amount entries are read-only, so their text changes only through the form's setText calls,
    // which Qt does not pass through the validator.
    auto* e = nombrar(new CampoImporte(muestra, parent), name, prompt);
    e->setReadOnly(true);
    return e;
}

} // namespace

FormularioDispensa::FormularioDispensa(NamedQuery& medicamentos, QWidget* parent)
    : QWidget(parent), m_medicamentos(medicamentos)
{
    setObjectName(QStringLiteral("layFarmaciaCarga"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    // Quantity entries accept digits only; price entries accept digits, dots and commas.
    static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    static const QRegularExpression importe(QStringLiteral("[0-9.,]*"));
    // The scanner watcher calls libre() at each use, so it always sees the current lines.
    auto* lectura = new LecturaEnCantidad([this] { return libre(); }, this);
    for (int n = 1; n <= 4; ++n) {
        const size_t i = size_t(n - 1);
        // The lambdas below keep a reference to this element of m_lineas, which lives as long as
        // the form.
        LineaDispensa& l = m_lineas[i];
        v->addWidget(new QLabel(QStringLiteral("Medicamento #%1").arg(n), this));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        m_barras[i] = nombrar(new QLineEdit(this), QStringLiteral("eFarmaciaBarras%1").arg(n),
                              QString::fromUtf8("Lectura de código de barras"));
        m_cantidad[i] = nombrar(new QLineEdit(this), QStringLiteral("eFarmaciaCantidad%1").arg(n), QString());
        // The text is set before textChanged is connected, so no handler runs during construction,
        // while m_total is still null.
        m_cantidad[i]->setText(l.cantidad);
        m_cantidad[i]->setFixedWidth(36);
        m_cantidad[i]->setValidator(new QRegularExpressionValidator(digitos, m_cantidad[i]));
        Largo::limitar(m_cantidad[i], 2);
        m_cantidad[i]->setInputMethodHints(Qt::ImhDigitsOnly);
        // Seven figures and their cents show whole.
        m_precio[i] = campoImporte(QStringLiteral("eFarmaciaPrecio%1").arg(n), QStringLiteral("Precio x U."),
                                   QStringLiteral("0000000,00"), this);
        m_precio[i]->setValidator(new QRegularExpressionValidator(importe, m_precio[i]));
        m_borra[i] = new QToolButton(this);
        m_borra[i]->setObjectName(QStringLiteral("borra%1").arg(n));
        m_borra[i]->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        m_borra[i]->setToolTip(QStringLiteral("Borrar"));
        row->addWidget(m_barras[i], 1);
        row->addWidget(m_cantidad[i]);
        row->addWidget(new QLabel(QStringLiteral("X"), this));
        row->addWidget(m_precio[i]);
        row->addWidget(new QLabel(QStringLiteral("$u"), this));
        row->addWidget(m_borra[i]);
        v->addLayout(row);

        for (QLineEdit* e : {m_barras[i], m_cantidad[i], m_precio[i]}) {
            e->installEventFilter(this);
            lectura->vigilar(e);
        }
        // Every change of an entry goes into its line first, then to the handlers.
        connect(m_barras[i], &QLineEdit::textChanged, this,
                [&l](const QString& texto) { (l.bloqueada ? l.nombre : l.codigoBarras) = texto; });
        // The barcode entry above only stores its text, under nombre while locked and under
        // codigoBarras otherwise. Quantity and price changes are stored and then also run their
        // handlers.
        connect(m_cantidad[i], &QLineEdit::textChanged, this, [this, &l, n](const QString& texto) {
            l.cantidad = texto;
            eFarmaciaCantidadChange(n);
        });
        connect(m_precio[i], &QLineEdit::textChanged, this, [this, &l, n](const QString& texto) {
            l.precio = texto;
            eFarmaciaPrecioChange(n);
        });
        connect(m_borra[i], &QToolButton::clicked, this, [this, n] { borraClick(n); });
    }
}

QLineEdit* FormularioDispensa::crearTotal(QWidget* parent)
{
    // The total of four lines of 99 packages at such prices.
    m_total = campoImporte(QStringLiteral("eFarmaciaPrecioTotal"), QStringLiteral("TOTAL"),
                           QStringLiteral("0000000000,00"), parent);
    return m_total;
}

QLineEdit* FormularioDispensa::libre() const
{
    // Only the first line with an empty medicine field counts. If that line is locked the answer
    // is null rather than a later line, and with all four filled it is also null.
    for (int n = 1; n <= 4; ++n) {
        if (linea(n).medicamento().isEmpty())
            return linea(n).bloqueada ? nullptr : barras(n);
    }
    return nullptr;
}

void FormularioDispensa::enfocar()
{
    for (int n = 1; n <= 4; ++n) {
        if (linea(n).medicamento().isEmpty() && !linea(n).bloqueada)
            return barras(n)->setFocus();
    }
    cantidad(4)->setFocus();
}

bool FormularioDispensa::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a quantity puts back "1" if it does not read as one. Returning false lets the entry
    // handle the focus-out too.
    if (event->type() == QEvent::FocusOut) {
        for (int n = 1; n <= 4; ++n) {
            if (watched == cantidad(n))
                eFarmaciaCantidadExit(n);
        }
        return false;
    }
    if (!Page::isEnter(event))
        return false;
    for (int n = 1; n <= 4; ++n) {
        if (watched == barras(n)) {
            eFarmaciaBarrasKeyDown(n);
            return true;
        }
        if (watched == cantidad(n)) {
            (n < 4 ? static_cast<QWidget*>(barras(n + 1)) : precio(4))->setFocus();
            return true;
        }
        if (watched == precio(n)) {
            (n < 4 ? barras(n + 1) : m_siguiente)->setFocus();
            return true;
        }
    }
    return false;
}

// The barcode entry keeps its text: it passes from the line's barcode to its name, or back.
void FormularioDispensa::bloquear(int n, bool bloqueada)
{
    LineaDispensa& l = linea(n);
    (bloqueada ? l.nombre : l.codigoBarras) = l.medicamento();
    l.bloqueada = bloqueada;
    barras(n)->setReadOnly(bloqueada);
}

void FormularioDispensa::preparar()
{
    // These are cleared first because borraClick keeps a line's price code and reference price.
    for (LineaDispensa& l : m_lineas) {
        l.precioReferencia = 0;
        l.cMedicamentoPrecio = 0;
    }
    for (int n = 1; n <= 4; ++n)
        borraClick(n);
    m_total->clear();
}

void FormularioDispensa::completar()
{
    for (int n = 1; n <= 4; ++n) {
        // Each setText here triggers the price or quantity handler, which repairs the price and
        // recomputes the total.
        if (linea(n).precio.isEmpty())
            precio(n)->setText(QStringLiteral("0"));
        eFarmaciaCantidadExit(n);
    }
    // Normalising runs only after every empty price and unreadable quantity of all four lines is
    // fixed, so the totals it triggers see readable quantities.
    for (int n = 1; n <= 4; ++n)
        precio(n)->setText(normalizarPrecio(linea(n).precio));
}

void FormularioDispensa::vaciar()
{
    // Prices and quantities are reset before the barcodes. A locked line stays locked, and
    // clearing its entry empties nombre, until borraClick or preparar unlocks it.
    for (int n = 1; n <= 4; ++n) {
        precio(n)->setText(QStringLiteral("0"));
        cantidad(n)->setText(QStringLiteral("1"));
    }
    for (int n = 1; n <= 4; ++n)
        barras(n)->clear();
}

void FormularioDispensa::eFarmaciaBarrasKeyDown(int n)
{
    // A lookup that failed leaves the line as it was, selected: the next scan replaces it.
    const bool hecho = runGuarded([this, n] {
        // Lines must be filled in order: scanning into line n while line n-1 is empty clears line
        // n and sends the focus back.
        if (n > 1 && linea(n - 1).medicamento().isEmpty()) {
            Dialogs::instance().message(
                QStringLiteral("No se pueden saltear campos. Completar en campo %1").arg(n - 1));
            borraClick(n);
            barras(n - 1)->setFocus();
            return;
        }
        QLineEdit* e = barras(n);
        LineaDispensa& l = linea(n);
        const QString codigo = l.codigoBarras;
        // A locked line has already been looked up, and an empty code needs no lookup; both leave
        // the line untouched.
        if (l.bloqueada || codigo.isEmpty())
            return;
        // A short code is left in place for correction, while a code with letters is erased.
        switch (revisarCodigoBarras(codigo, n)) {
        case Lectura::Corta:
            mensaje("Introduzca un código de barras válido.");
            Page::focusToCorrect(e);
            return;
        case Lectura::ConLetras:
            mensaje("Solo se permite introducir códigos de barras");
            e->clear();
            e->setFocus();
            return;
        case Lectura::Valida:
            break;
        }
        const auto encontrado = buscarPrecio(m_medicamentos, codigo);
        if (!encontrado) {
            mensaje("Medicamento no encontrado.");
            e->clear();
            e->setFocus();
            return;
        }
        // Whatever the medicine, the line is locked on it and the quantity typed next replaces the 1.
        bloquear(n, true);
        // The line is already locked, so this text goes into nombre and codigoBarras keeps the
        // scanned code.
        e->setText(encontrado->nombre);
        e->setCursorPosition(0); // a long name shows its beginning
        // This setText runs the price handler, so the total is recomputed with the looked-up
        // price.
        precio(n)->setText(RegionalFormat::formatNumber(encontrado->prVenta));
        l.precioReferencia = encontrado->prVenta;
        // The price code is narrowed to int here.
        l.cMedicamentoPrecio = int(encontrado->cmedicamentoPrecio);
        Page::focusToCorrect(cantidad(n));
        // A medicine sold without prescription is not kept: borraClick clears and unlocks the
        // line. Its price code stays in cMedicamentoPrecio, but lineaGrabada records code 0 for
        // unlocked lines.
        if (encontrado->ventaLibre()) {
            mensaje("Medicamento de tipo de venta libre, no cubierto por la obra social.");
            precio(n)->setText(QStringLiteral("0"));
            l.precioReferencia = 0;
            borraClick(n);
        }
    });
    // When runGuarded reports false, the focus goes back to this line's barcode.
    if (!hecho)
        Page::focusToCorrect(barras(n));
}

void FormularioDispensa::eFarmaciaCantidadChange(int n)
{
    // An empty quantity skips the total, and the result is ignored. An unreadable quantity leaves
    // the last total shown until eFarmaciaCantidadExit puts back "1".
    if (!linea(n).cantidad.isEmpty())
        sumaPrecios();
}

void FormularioDispensa::eFarmaciaCantidadExit(int n)
{
    // "0" and "00" count as readable and stay; anything else, including empty, becomes "1".
    if (!Dispensacion::cantidad(linea(n).cantidad))
        cantidad(n)->setText(QStringLiteral("1"));
}

void FormularioDispensa::eFarmaciaPrecioChange(int n)
{
    const QString texto = linea(n).precio;
    // setText re-enters this handler with the repaired text. repararPrecio returns text that reads
    // as a number unchanged, so in that case the nested call goes straight to the total.
    const QString reparado = repararPrecio(texto);
    if (reparado != texto) {
        precio(n)->setText(reparado); // the change repairs and totals again
        return;
    }
    // A failed total means some priced line's quantity is unreadable; this line's price is then
    // set to "0".
    if (!sumaPrecios())
        precio(n)->setText(QStringLiteral("0"));
}

void FormularioDispensa::borraClick(int n)
{
    // Unlocking comes first so the clear below empties codigoBarras through the entry's handler.
    // nombre, the price code and the reference price are left as they were.
    bloquear(n, false);
    barras(n)->clear();
    cantidad(n)->setText(QStringLiteral("1"));
    // Clearing the price runs the price handler, which repairs and totals with the emptied line.
    precio(n)->clear();
    barras(n)->setFocus();
}

bool FormularioDispensa::sumaPrecios()
{
    // The texts are copied from the lines, not read from the entries. On failure m_total keeps its
    // previous text.
    std::array<QString, 4> cantidades, precios;
    for (size_t i = 0; i < 4; ++i) {
        cantidades[i] = m_lineas[i].cantidad;
        precios[i] = m_lineas[i].precio;
    }
    const auto total = Dispensacion::sumaPrecios(cantidades, precios);
    if (total)
        m_total->setText(RegionalFormat::formatNumber(*total));
    return total.has_value();
}
