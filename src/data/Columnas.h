#pragma once
// The lengths, in characters, of the central tables' text columns that this program fills with
// text it did not read from the same column (db/schema.sql declares them): longer text is cut to
// the column's length before it is written, and an entry whose text goes whole into one stops
// there.
namespace Columnas {

// CINTERNO, the internal key of an order or an admission.
constexpr int kClave = 18;
// PERSONA of an order, an attention or an admission.
constexpr int kPersona = 250;
// The physician: PRESTADOR_REALIZA of an attention, PRESTADOR of its lines and of an admission.
constexpr int kPrestador = 50;
// CLINICA of an admission.
constexpr int kClinica = 50;
// CPRACTICA and PRACTICA of an attention's line.
constexpr int kCodigoPractica = 8;
constexpr int kPractica = 50;
// MEDICAMENTO and PRESENTACION of a prescription line.
constexpr int kMedicamentoReceta = 200;
constexpr int kPresentacionReceta = 50;
// ESTADO_GENERAL_PACIENTE of a note on an admission.
constexpr int kNotaInternacion = 1000;
// MEDICAMENTO and CBARRA of a medicine given to an inpatient.
constexpr int kMedicamentoInternado = 100;
constexpr int kBarraInternado = 50;

} // namespace Columnas
