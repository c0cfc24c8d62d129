// BtCrashInfoStack: a fixed stack of printers that say what a program is doing when it fails.
#pragma once

#include <iosfwd>

/// Up to kCapacity entries, each printing a description of an operation under way, so that a
/// fatal error can say where it happened. Its user keeps one instance, empty when made.
class BtCrashInfoStack {
public:
    /// Most entries the stack holds.
    static constexpr int kCapacity = 10;

    /// One entry: print_on_fn prints it by calling the user's function with the argument.
    struct Entry {
        void (*print_on_fn)(const Entry& entry, std::ostream& out);
        // The user's print function, kept with its argument's type erased.
        void (*print_info_on_fn_ptr)();
        const void* arg_ptr;
    };

    /// An empty stack.
    BtCrashInfoStack() = default;

    /// Removes every entry.
    void reset() { count = 0; }

    /// Pushes an entry that prints by calling printInfoOn(argument, stream). With kCapacity
    /// entries already held it is fatal ("overflow").
    template <class T>
    void push(void (*printInfoOn)(const T* argument, std::ostream& out), const T* argument);

    /// Removes the newest entry; with none it is fatal ("underflow").
    void pop();

    /// Prints every entry from the oldest to the newest. A count above kCapacity is fatal
    /// ("printOn: invalid stack size"), so is an entry without print function ("printOn: invalid
    /// print_on_fn"), a null user function ("invalid print_info_on_fn_ptr") or a null argument
    /// ("_printEntryOn: invalid arg_ptr").
    void printOn(std::ostream& out) const;

    /// Writes message, "BtCrashInfoStack: ", message again and a line feed to the error stream,
    /// then aborts the process.
    [[noreturn]] static void fatal(const char* message);

private:
    template <class T>
    static void _printEntryOn(const Entry& entry, std::ostream& out);

    int count = 0;
    Entry entries[kCapacity] = {};
};

template <class T>
void BtCrashInfoStack::push(void (*printInfoOn)(const T* argument, std::ostream& out),
                            const T* argument) {
    if (count >= kCapacity)
        fatal("overflow");
    Entry& entry = entries[count];
    entry.print_on_fn = &_printEntryOn<T>;
    entry.print_info_on_fn_ptr = reinterpret_cast<void (*)()>(printInfoOn);
    entry.arg_ptr = argument;
    ++count;
}

template <class T>
void BtCrashInfoStack::_printEntryOn(const Entry& entry, std::ostream& out) {
    if (entry.print_info_on_fn_ptr == nullptr)
        fatal("invalid print_info_on_fn_ptr");
    if (entry.arg_ptr == nullptr)
        fatal("_printEntryOn: invalid arg_ptr");
    using PrintInfoOn = void (*)(const T*, std::ostream&);
    reinterpret_cast<PrintInfoOn>(entry.print_info_on_fn_ptr)(static_cast<const T*>(entry.arg_ptr),
                                                              out);
}
