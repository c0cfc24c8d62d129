// BtJSonValue: the generic JSON value tree, its reading from BtJSonParser and its writing as text.
#include "toolkit/BtJSonValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>

#include "toolkit/BtJSonNumberText.h"
#include "toolkit/BtJSonParser.h"
#include "toolkit/BtStr.h"

namespace {

// Bytes of a text being written that the writer holds in itself; beyond, a block doubles as it
// fills.
constexpr size_t kInlineWriteCapacity = 4096;
// Strings and names up to this length are checked and copied in one pass.
constexpr size_t kShortQuotedLength = 32;

class JSonValueHandler : public BtJSonParser::ValueHandler {
public:
    explicit JSonValueHandler(BtJSonValue& target) : target(&target) {}

    bool number(BtJSonParser&, double value) override {
        *target = value;
        return true;
    }
    bool string(BtJSonParser&, const std::string& text) override {
        *target = text;
        return true;
    }
    bool array(BtJSonParser& parser) override;
    bool object(BtJSonParser& parser) override;
    bool null(BtJSonParser&) override {
        target->setNull();
        return true;
    }

    class ArrayReader;
    class ObjectReader;

private:
    BtJSonValue* target;
};

// Reads the elements into a scratch block that doubles as it fills and moves them into the array
// at the end, which then holds exactly its elements, as one append per element would leave it.
class JSonValueHandler::ArrayReader : public BtJSonParser::ArrayReader {
public:
    explicit ArrayReader(BtDArray<BtJSonValue>& items) : items(&items) {}
    ArrayReader(const ArrayReader&) = delete;
    ArrayReader& operator=(const ArrayReader&) = delete;
    ~ArrayReader() override {
        for (int i = 0; i < count; ++i) {
            elements[i].~BtJSonValue();
        }
        if (elements != inlineElements()) {
            std::free(elements);
        }
    }

    bool element(BtJSonParser& parser) override {
        if (count == capacity) {
            grow();
        }
        // The scratch block grows only here, between elements, so the element stays put while
        // its value is read.
        BtJSonValue* element = ::new (static_cast<void*>(elements + count)) BtJSonValue();
        ++count;
        JSonValueHandler handler(*element);
        return parser.readValue(handler);
    }

    /// Moves the elements read so far into the array, which must be empty.
    void moveIntoArray() {
        items->setSize(count);
        if (count > 0) {
            // Values hold only pointers to their own heap objects, so they move as plain bytes.
            memcpy(static_cast<void*>(items->items), static_cast<const void*>(elements),
                   sizeof(BtJSonValue) * size_t(count));
        }
        count = 0;
    }

private:
    static constexpr int kInlineElements = 8;

    BtJSonValue* inlineElements() { return reinterpret_cast<BtJSonValue*>(inlineStorage); }

    void grow() {
        int wanted = 2 * capacity;
        void* block = std::malloc(sizeof(BtJSonValue) * size_t(wanted));
        if (block == nullptr) {
            BtArrayAllocFailure(wanted, sizeof(BtJSonValue));
        }
        memcpy(block, static_cast<const void*>(elements), sizeof(BtJSonValue) * size_t(count));
        if (elements != inlineElements()) {
            std::free(elements);
        }
        elements = static_cast<BtJSonValue*>(block);
        capacity = wanted;
    }

    BtDArray<BtJSonValue>* items;
    alignas(BtJSonValue) unsigned char inlineStorage[kInlineElements * sizeof(BtJSonValue)];
    BtJSonValue* elements = inlineElements();
    int count = 0;
    int capacity = kInlineElements;
};

class JSonValueHandler::ObjectReader : public BtJSonParser::ObjectReader {
public:
    explicit ObjectReader(BtJSonValue::Members& members) : members(&members) {}

    bool member(const std::string& name, BtJSonParser& parser) override {
        JSonValueHandler handler((*members)[name]);
        return parser.readValue(handler);
    }

private:
    BtJSonValue::Members* members;
};

bool JSonValueHandler::array(BtJSonParser& parser) {
    if (target->type == BtJSonValue::Array) {
        target->array->setSize(0);
    } else {
        *target = BtDArray<BtJSonValue>();
    }
    ArrayReader reader(*target->array);
    bool result = parser.readArray(reader);
    reader.moveIntoArray();
    return result;
}

bool JSonValueHandler::object(BtJSonParser& parser) {
    if (target->type == BtJSonValue::Object) {
        target->object->clear();
    } else {
        *target = BtJSonValue::Members();
    }
    ObjectReader reader(*target->object);
    return parser.readObject(reader);
}

// Whether the reader takes the number text back: only when it starts with '-' or a digit.
inline bool readsBack(const char* digits) { return digits[0] == '-' || (digits[0] >= '0' && digits[0] <= '9'); }

// readsBack of the text that printf's "%g" writes for value, told from the value: only "inf" and
// "nan" start otherwise.
inline bool plainTextReadsBack(double value) { return std::isfinite(value) || std::signbit(value); }

// Writes a tree into one text, which reaches the stream only when the whole tree could be written.
class Writer {
public:
    Writer(const std::ostream& stream, BtExceptionHandler& handler)
        : stream(stream), handler(handler),
          plainNumbers((stream.flags() & (std::ios_base::floatfield | std::ios_base::showpos |
                                          std::ios_base::showpoint | std::ios_base::uppercase)) ==
                           0 &&
                       stream.precision() == 6 && stream.getloc() == std::locale::classic()) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
        if (text != inlineText) {
            std::free(text);
        }
    }

    bool write(const BtJSonValue& value);

    char* text = inlineText;
    size_t used = 0;

private:
    // write and a comma. Numbers, the bulk of most texts, are written here without a call, in
    // the loops of arrays and objects.
    __attribute__((always_inline)) bool writeFollowedByComma(const BtJSonValue& value) {
        if (value.type == BtJSonValue::Number && plainNumbers) {
            char* p = room(BtJSonNumberText::kMaxLength + 1);
            size_t length = BtJSonNumberText::format(value.number, p);
            if (!plainTextReadsBack(value.number)) {
                return refuseNumber(p, length);
            }
            p[length] = ',';
            used += length + 1;
            return true;
        }
        if (!write(value)) {
            return false;
        }
        put(',');
        return true;
    }
    bool writeArray(const BtDArray<BtJSonValue>& items);
    bool writeObject(const BtJSonValue::Members& members);
    bool writeNumber(double value);
    bool writeFormattedNumber(double value);
    bool refuseNumber(const char* digits, size_t length);
    bool writeQuoted(const std::string& bytes, const char* what);
    bool refuseQuoted(const std::string& bytes, const char* what);

    // Room for n more bytes at text + used.
    char* room(size_t n) {
        if (capacity - used < n) {
            grow(n);
        }
        return text + used;
    }
    void grow(size_t n);
    void put(char c) {
        *room(1) = c;
        ++used;
    }
    void put(const char* bytes, size_t n) {
        memcpy(room(n), bytes, n);
        used += n;
    }

    const std::ostream& stream;
    BtExceptionHandler& handler;
    // Small texts, such as most commands and messages, need no block of their own.
    char inlineText[kInlineWriteCapacity];
    size_t capacity = kInlineWriteCapacity;
    // True when the stream formats doubles as printf's "%g" does, which is written directly.
    bool plainNumbers;
    // Made at the first number of a stream with other formatting.
    std::unique_ptr<std::ostringstream> formatted;
};

void Writer::grow(size_t n) {
    size_t wanted = 2 * capacity;
    if (wanted - used < n) {
        wanted = used + n;
    }
    void* block = text == inlineText ? std::malloc(wanted) : std::realloc(text, wanted);
    if (block == nullptr) {
        fputs("\nUnable to allocate memory for a JSON text, aborting.\n", stderr);
        std::abort();
    }
    if (text == inlineText) {
        memcpy(block, inlineText, used);
    }
    text = static_cast<char*>(block);
    capacity = wanted;
}

bool Writer::write(const BtJSonValue& value) {
    switch (value.type) {
    case BtJSonValue::Null:
        put("null", 4);
        return true;
    case BtJSonValue::Number:
        return writeNumber(value.number);
    case BtJSonValue::String:
        return writeQuoted(*value.string, "string");
    case BtJSonValue::Array:
        return writeArray(*value.array);
    case BtJSonValue::Object:
        return writeObject(*value.object);
    }
    return true;
}

bool Writer::writeArray(const BtDArray<BtJSonValue>& items) {
    put('[');
    // Every element is followed by a comma, and the last comma becomes the closing bracket.
    const BtJSonValue* end = items.items + items.size;
    for (const BtJSonValue* item = items.items; item != end; ++item) {
        if (!writeFollowedByComma(*item)) {
            return false;
        }
    }
    if (items.size > 0) {
        text[used - 1] = ']';
    } else {
        put(']');
    }
    return true;
}

bool Writer::writeObject(const BtJSonValue::Members& members) {
    put('{');
    for (const auto& member : members) {
        if (!writeQuoted(member.first, "member name")) {
            return false;
        }
        // writeQuoted left room for it.
        text[used++] = ':';
        if (!writeFollowedByComma(member.second)) {
            return false;
        }
    }
    if (!members.empty()) {
        text[used - 1] = '}';
    } else {
        put('}');
    }
    return true;
}

bool Writer::writeNumber(double value) {
    if (!plainNumbers) {
        return writeFormattedNumber(value);
    }
    char* digits = room(BtJSonNumberText::kMaxLength);
    size_t length = BtJSonNumberText::format(value, digits);
    if (!plainTextReadsBack(value)) {
        return refuseNumber(digits, length);
    }
    used += length;
    return true;
}

bool Writer::writeFormattedNumber(double value) {
    if (formatted == nullptr) {
        formatted.reset(new std::ostringstream);
        formatted->copyfmt(stream);
        formatted->width(0);
    }
    formatted->str(std::string());
    *formatted << value;
    const std::string digits = formatted->str();
    if (!readsBack(digits.c_str())) {
        return refuseNumber(digits.data(), digits.size());
    }
    put(digits.data(), digits.size());
    return true;
}

bool Writer::refuseNumber(const char* digits, size_t length) {
    handler.reportError("Unable to write the number %.*s as JSON: it would not read back.", int(length),
                        digits);
    return false;
}

bool Writer::writeQuoted(const std::string& bytes, const char* what) {
    const char* data = bytes.data();
    size_t length = bytes.size();
    // One byte more than the quoted text, for the colon after a member name.
    char* p = room(length + 3);
    *p++ = '"';
    if (length <= kShortQuotedLength) {
        // Short names and words are copied byte by byte, which looks for both stops in one pass.
        size_t i = 0;
        for (; i < length; ++i) {
            char c = data[i];
            if (c == '"') {
                return refuseQuoted(bytes, what);
            }
            if (c == '\0') {
                break;
            }
            p[i] = c;
        }
        length = i;
    } else {
        const void* nul = memchr(data, '\0', length);
        if (nul != nullptr) {
            length = size_t(static_cast<const char*>(nul) - data);
        }
        if (memchr(data, '"', length) != nullptr) {
            return refuseQuoted(bytes, what);
        }
        memcpy(p, data, length);
    }
    p[length] = '"';
    used += length + 2;
    return true;
}

bool Writer::refuseQuoted(const std::string& bytes, const char* what) {
    const char* data = bytes.data();
    const void* nul = memchr(data, '\0', bytes.size());
    size_t length = nul != nullptr ? size_t(static_cast<const char*>(nul) - data) : bytes.size();
    handler.reportError("Unable to write the JSON %s '%s': it holds a double quote.", what,
                        BtStr(data, int(length)).printable().cStr());
    return false;
}

}  // namespace

BtJSonValue::BtJSonValue() : number(0), type(Null) {}

BtJSonValue::BtJSonValue(const std::string& text) : string(new std::string(text)), type(String) {}

BtJSonValue::BtJSonValue(const BtDArray<BtJSonValue>& items)
    : array(new BtDArray<BtJSonValue>(items)), type(Array) {}

BtJSonValue::BtJSonValue(const BtJSonValue& other) : number(0), type(Null) {
    copyContentFrom(other);
}

BtJSonValue& BtJSonValue::operator=(const BtJSonValue& other) {
    if (this == &other) {
        return *this;
    }
    // Copy before freeing: other may live inside this value's tree.
    BtJSonValue copy(other);
    destroyContent();
    takeContentFrom(copy);
    return *this;
}

BtJSonValue::~BtJSonValue() { destroyContent(); }

void BtJSonValue::setNull() {
    destroyContent();
    type = Null;
}

BtJSonValue& BtJSonValue::operator=(double value) {
    destroyContent();
    number = value;
    type = Number;
    return *this;
}

BtJSonValue& BtJSonValue::operator=(const std::string& text) {
    if (type == String) {
        *string = text;
        return *this;
    }
    std::string* copy = new std::string(text);
    destroyContent();
    string = copy;
    type = String;
    return *this;
}

BtJSonValue& BtJSonValue::operator=(const BtDArray<BtJSonValue>& items) {
    if (type == Array) {
        *array = items;
        return *this;
    }
    BtDArray<BtJSonValue>* copy = new BtDArray<BtJSonValue>(items);
    destroyContent();
    array = copy;
    type = Array;
    return *this;
}

BtJSonValue& BtJSonValue::operator=(const Members& members) {
    if (type == Object) {
        *object = members;
        return *this;
    }
    Members* copy = new Members(members);
    destroyContent();
    object = copy;
    type = Object;
    return *this;
}

void BtJSonValue::destroyContent() {
    switch (type) {
    case String:
        delete string;
        break;
    case Array:
        delete array;
        break;
    case Object:
        delete object;
        break;
    case Null:
    case Number:
        break;
    }
}

void BtJSonValue::takeContentFrom(BtJSonValue& other) {
    switch (other.type) {
    case Null:
        break;
    case Number:
        number = other.number;
        break;
    case String:
        string = other.string;
        break;
    case Array:
        array = other.array;
        break;
    case Object:
        object = other.object;
        break;
    }
    type = other.type;
    other.type = Null;
}

void BtJSonValue::copyContentFrom(const BtJSonValue& other) {
    switch (other.type) {
    case Null:
        break;
    case Number:
        number = other.number;
        break;
    case String:
        string = new std::string(*other.string);
        break;
    case Array:
        array = new BtDArray<BtJSonValue>(*other.array);
        break;
    case Object:
        object = new Members(*other.object);
        break;
    }
    type = other.type;
}

bool BtParseJSonValue(BtJSonParser& parser, BtJSonValue& target) {
    JSonValueHandler handler(target);
    return parser.readValue(handler);
}

bool BtWriteJSonValue(std::ostream& stream, const BtJSonValue& value, BtExceptionHandler& handler) {
    Writer writer(stream, handler);
    if (!writer.write(value)) {
        return false;
    }
    stream.write(writer.text, std::streamsize(writer.used));
    return true;
}

std::ostream& operator<<(std::ostream& stream, const BtJSonValueText& text) {
    BtWriteJSonValue(stream, text.value, BtGlobalExceptionHandler);
    return stream;
}
