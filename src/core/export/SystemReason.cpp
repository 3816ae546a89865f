/*
 * Looks up a fixed Spanish sentence for an errno value. The value comes in as an argument and
 * errno itself is never read, so calls made between the failure and this lookup cannot change the
 * answer.
 */
#include "SystemReason.h"

#include <cerrno>

namespace exporting {

std::optional<std::string> spanishReasonOf(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return "No existe el archivo o la carpeta";
    case EACCES:
        return "Permiso denegado";
    case EPERM:
        return "Operaci\u00F3n no permitida";
    case ENOSPC:
        return "No queda espacio en el dispositivo";
    case EDQUOT:
        return "Se ha superado la cuota de disco";
    case EROFS:
        return "El sistema de archivos es de solo lectura";
    case EISDIR:
        return "Es una carpeta, no un archivo";
    case ENOTDIR:
        return "Una parte de la ruta no es una carpeta";
    case ENAMETOOLONG:
        return "El nombre es demasiado largo";
    case EIO:
        return "Error de entrada/salida";
    case EMLINK:
        return "Demasiados enlaces";
    case ELOOP:
        return "Demasiados niveles de enlaces simb\u00F3licos";
    case EFBIG:
        return "El archivo es demasiado grande";
    case EBUSY:
        return "El dispositivo o el recurso est\u00E1 ocupado";
    // Zero ends up here too. An empty result, unlike a general sentence, lets the caller see that
    // the value is unknown.
    default:
        return std::nullopt;
    }
}

} // namespace exporting
