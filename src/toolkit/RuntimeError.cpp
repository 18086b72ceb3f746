/*
 * Maps run-time error numbers to their standard texts and builds the exception that carries them.
 * The what() message joins both, as in Run-time error '13': Type mismatch, while Number and
 * Description keep them apart.
 */
#include "toolkit/RuntimeError.h"

namespace tk {

std::string ErrorDescription(int number)
{
    switch (number) {
    case Err::Overflow: return "Overflow";
    case Err::SubscriptOutOfRange: return "Subscript out of range";
    case Err::TypeMismatch: return "Type mismatch";
    case Err::FileNotFound: return "File not found";
    case Err::DeviceIOError: return "Device I/O error";
    case Err::DiskFull: return "Disk full";
    case Err::InputPastEndOfFile: return "Input past end of file";
    case Err::PermissionDenied: return "Permission denied";
    case Err::PathFileAccessError: return "Path/File access error";
    case Err::ResourceNotFound: return "Resource with identifier not found";
    case Err::InvalidPropertyValue: return "Invalid property value";
    case Err::InvalidPicture: return "Invalid picture";
    // Any number not listed above, including 0 and negatives, gets this generic text.
    default: return "Application-defined or object-defined error";
    }
}

RuntimeError::RuntimeError(int number) : RuntimeError(number, ErrorDescription(number)) {}

RuntimeError::RuntimeError(int number, std::string description)
    : std::runtime_error("Run-time error '" + std::to_string(number) + "': " + description),
      number_(number),
      description_(std::move(description))
{
}

void Raise(int number)
{
    throw RuntimeError(number);
}

}  // namespace tk
