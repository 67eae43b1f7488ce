#pragma once

// A builder's With operation: stores its value and returns the builder, so
// that calls chain. For the value units' .cpp files only.
#define TV_SETTER(Builder, Interface, Operation, Type, Field) \
    Interface& Builder::Operation(Type value) {               \
        Field = std::move(value);                             \
        return *this;                                         \
    }
