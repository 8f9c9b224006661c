/*
 * Answers Qt's translation lookups from a fixed table. A match needs the same context and the same
 * English source text. The disambiguation and plural count are ignored. An empty result makes Qt
 * ask the next installed translator.
 */
#include "platform/QtSpanish.h"

#include <cstring>

namespace {

struct Text
{
    const char* context;
    const char* source;
    const char* spanish;
};

// The entries are compared byte for byte with strcmp, so each source must be exactly Qt's English
// text, punctuation included.
constexpr Text kTexts[] = {
    {"QPrintSettingsOutput", "Pages", "Páginas"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Impresión a doble cara"},
    {"QPrintSettingsOutput", "Off", "Desactivada"},
    {"QPrintSettingsOutput", "Long side binding", "Encuadernado por el lado largo"},
    {"QPrintSettingsOutput", "Short side binding", "Encuadernado por el lado corto"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indique páginas o intervalos separados por comas. Un intervalo son dos números separados por un guion. "
     "Por ejemplo: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."},
    {"QPrintPropertiesWidget", "Advanced", "Avanzado"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Hay opciones en conflicto. Corríjalas."},
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
};

} // namespace

QString QtSpanish::translate(const char* context, const char* sourceText, const char*, int) const
{
    for (const Text& t : kTexts) {
        if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
            return QString::fromUtf8(t.spanish);
    }
    return {};
}
