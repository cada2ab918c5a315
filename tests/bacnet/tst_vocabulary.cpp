/*
 * Table-driven Qt tests of the rv318 vocabulary functions, which turn object-type, property and
 * data-type text into numeric codes and map object codes back to names. They also check a typed
 * object type against read or write use, and give each object the data type and byte count it
 * expects. Each *_data method fills named rows that its paired slot reads back with QFETCH, so
 * QTest runs that slot once per row. codes runs every conversion twice, on a QString and on the
 * same text as UTF-8 bytes. everyNameMapsToItsCode ties the lists from objectTypeNames,
 * propertyNames and dataTypeNames to their codes by index.
 */
#include "bacnet/Vocabulary.h"

#include <QTest>

using namespace rv318;

class TestVocabulary : public QObject {
    Q_OBJECT
private slots:
    void codes_data();
    void codes();
    void everyNameMapsToItsCode();
    void checkObjectType_data();
    void checkObjectType();
    void checkDataType_data();
    void checkDataType();
    void aspected_data();
    void aspected();
    void ede_data();
    void ede();
};

// Chooses which of the three text-to-code functions a codes row is sent to; Q_DECLARE_METATYPE
// below lets QTest hold it in a column.
enum Mapping { ObjectType, PropertyId, DataType };
Q_DECLARE_METATYPE(Mapping)

void TestVocabulary::codes_data()
{
    QTest::addColumn<Mapping>("mapping");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // Object names match without regard to case once surrounding whitespace is trimmed. Plain
    // digits are taken as the code itself, negative ones too, and unknown or empty text gives 0.
    QTest::newRow("object lower case") << ObjectType << "binary value" << 5;
    QTest::newRow("object blanks") << ObjectType << "  Analog Value \t" << 2;
    QTest::newRow("object number") << ObjectType << "300" << 300;
    QTest::newRow("object negative number") << ObjectType << "-2" << -2;
    QTest::newRow("object unknown name") << ObjectType << "Door" << 0;
    QTest::newRow("object empty") << ObjectType << "" << 0;
    QTest::newRow("object bitstring") << ObjectType << "BITSTRING VALUE" << 39;
    QTest::newRow("object non-ASCII upper-cases") << ObjectType << QString::fromUtf8("b\xC4\xB1nary value") << 5;
    // A non-breaking space is not trimmed like a blank, so the name no longer matches and the code
    // is 0.
    QTest::newRow("object non-breaking space kept") << ObjectType << QString::fromUtf8("Binary Value\xC2\xA0") << 0;
    // Digits count as a code only with no surrounding blanks: " 300" gives 0, while "300" gives
    // 300.
    QTest::newRow("object number untrimmed") << ObjectType << " 300" << 0;
    // A property needs its number in parentheses. "Present Value" alone gives 0, while a bare "85"
    // is taken as the code.
    QTest::newRow("property any case") << PropertyId << "present VALUE (85)" << 85;
    QTest::newRow("property number") << PropertyId << "85" << 85;
    QTest::newRow("property without number") << PropertyId << "Present Value" << 0;
    QTest::newRow("property units") << PropertyId << "Units (117)" << 117;
    // Unlike object types, data types never read digits as a code. Only whole names match, so the
    // prefix "Rea" gives 0.
    QTest::newRow("data type number not taken") << DataType << "4" << 0;
    QTest::newRow("data type blanks") << DataType << "  Real  " << 4;
    QTest::newRow("data type object id") << DataType << "object id" << 12;
    QTest::newRow("data type unknown") << DataType << "Float" << 0;
    QTest::newRow("data type one letter short") << DataType << "Rea" << 0;
    QTest::newRow("data type non-ASCII upper-cases") << DataType << QString::fromUtf8("object \xC4\xB1" "d") << 12;
    QTest::newRow("property non-ASCII upper-cases") << PropertyId << QString::fromUtf8("Un\xC4\xB1ts (117)") << 117;
}

void TestVocabulary::codes()
{
    QFETCH(Mapping, mapping);
    QFETCH(QString, text);
    QFETCH(int, code);
    // The text as a QString and as the UTF-8 bytes a file holds: the same code.
    const QByteArray utf8 = text.toUtf8();
    // A view over the QByteArray's storage, so utf8 must outlive it; both live until the end of
    // the slot.
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    switch (mapping) {
    case ObjectType:
        QCOMPARE(Object_Type_Code(text), code);
        QCOMPARE(Object_Type_Code(bytes), code);
        break;
    case PropertyId:
        QCOMPARE(Property_Code(text), code);
        QCOMPARE(Property_Code(bytes), code);
        break;
    case DataType:
        QCOMPARE(Data_Type_Code(text), code);
        QCOMPARE(Data_Type_Code(bytes), code);
        break;
    }
}

void TestVocabulary::everyNameMapsToItsCode()
{
    // Codes in the order of objectTypeNames(). Entry i must map to objectCodes[i], and that code
    // must map back to the same name through Get_ObjType_EDE.
    const int objectCodes[] = {23, 13, 14, 0, 1, 3, 4, 45, 46, 48, 19, 2, 5, 21, 22, 39};
    QCOMPARE(objectTypeNames().size(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(Object_Type_Code(objectTypeNames()[i]), objectCodes[i]);
        QCOMPARE(Get_ObjType_EDE(objectCodes[i]), objectTypeNames()[i]);
        // In read mode (0), Check_Object_Type returns the name's 1-based list position. "Analog
        // Input" is at index 3 and so gives 4.
        QCOMPARE(Check_Object_Type(objectTypeNames()[i], 0), i + 1);
    }
    // Property codes in propertyNames() order. Data type names are compared with their index
    // instead, so the order of dataTypeNames() is itself the code.
    const int propertyCodes[] = {85, 75, 117, 187, 185, 84, 36, 111, 79, 74};
    QCOMPARE(propertyNames().size(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(Property_Code(propertyNames()[i]), propertyCodes[i]);
    QCOMPARE(dataTypeNames().size(), 13);
    for (int i = 0; i < 13; ++i)
        QCOMPARE(Data_Type_Code(dataTypeNames()[i]), i);
}

void TestVocabulary::checkObjectType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("readWrite");
    QTest::addColumn<int>("objType");
    // A name gives its 1-based list position. Writing (1) to Analog, Binary or Multi-State Input
    // or to Accumulator gives -1, while value types and Life Safety Zone are accepted for writing.
    QTest::newRow("analog input read") << "Analog Input" << 0 << 4;
    QTest::newRow("analog input write") << "Analog Input" << 1 << -1;
    QTest::newRow("accumulator write") << "accumulator" << 1 << -1;
    QTest::newRow("multi-state input write") << "Multi-State Input" << 1 << -1;
    QTest::newRow("binary input write") << "Binary Input" << 1 << -1;
    QTest::newRow("binary input read") << "Binary Input" << 0 << 6;
    QTest::newRow("analog value write") << " analog value " << 1 << 12;
    QTest::newRow("life safety zone write") << "Life Safety Zone" << 1 << 15;
    // A number is taken as the object type itself only from 128 to 1023, for read or write alike;
    // 127 and 1024 give -1.
    QTest::newRow("1023") << "1023" << 0 << 1023;
    QTest::newRow("128 write") << "128" << 1 << 128;
    QTest::newRow("1024") << "1024" << 0 << -1;
    QTest::newRow("127") << "127" << 0 << -1;
    QTest::newRow("empty") << "" << 0 << -1;
    QTest::newRow("unknown") << "Door" << 0 << -1;
}

void TestVocabulary::checkObjectType()
{
    QFETCH(QString, text);
    QFETCH(int, readWrite);
    QFETCH(int, objType);
    QCOMPARE(Check_Object_Type(text, readWrite), objType);
}

void TestVocabulary::checkDataType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("objType");
    QTest::addColumn<int>("propertyVal");
    QTest::addColumn<bool>("fits");
    // objType is the 1-based list position that Check_Object_Type returns, not the object code. 10
    // is Positive Integer Value, whose code is 48 in the EDE table.
    QTest::newRow("real for positive integer") << "Real" << 10 << 100 << false;
    QTest::newRow("unsigned for positive integer") << "Unsigned Int" << 10 << 100 << true;
    // Positions of 128 and above accept any text, even a name that is no data type.
    QTest::newRow("null for proprietary") << "Null" << 500 << 100 << true;
    QTest::newRow("anything for proprietary") << "xyz" << 128 << 100 << true;
    QTest::newRow("real for analog output, case") << " real " << 5 << 100 << true;
    QTest::newRow("enumerated binary value") << "Enumerated" << 13 << 100 << true;
    QTest::newRow("signed integer value") << "Signed Int" << 8 << 100 << true;
    QTest::newRow("double large analog") << "Double" << 9 << 100 << true;
    QTest::newRow("bit string") << "Bit String" << 16 << 100 << true;
    QTest::newRow("multi-state output") << "Unsigned Int" << 3 << 100 << true;
    QTest::newRow("multi-state value") << "Unsigned Int" << 11 << 100 << true;
    // Accumulator (1), Life Safety Point (14) and Life Safety Zone (15) reject every tested type,
    // and Analog Input (4) rejects Real.
    QTest::newRow("accumulator nothing fits") << "Unsigned Int" << 1 << 100 << false;
    QTest::newRow("life safety nothing fits") << "Enumerated" << 14 << 100 << false;
    QTest::newRow("life safety zone") << "Null" << 15 << 100 << false;
    QTest::newRow("analog input") << "Real" << 4 << 100 << false;
}

void TestVocabulary::checkDataType()
{
    QFETCH(QString, text);
    QFETCH(int, objType);
    QFETCH(int, propertyVal);
    QFETCH(bool, fits);
    // A result of 0 or more means the text fits the object type.
    QCOMPARE(Check_Data_Type(text, objType, propertyVal) >= 0, fits);
    // With property value 7 the result is 1000 for every row, whatever the text or object type.
    QCOMPARE(Check_Data_Type(text, objType, 7), 1000);
}

void TestVocabulary::aspected_data()
{
    QTest::addColumn<int>("objType");
    QTest::addColumn<QString>("name");
    // The expected data type name for each 1-based object position at property value 100.
    // Positions with no fixed type (1, 14 and 500) give an empty string.
    QTest::newRow("3") << 3 << "Unsigned Int";
    QTest::newRow("5") << 5 << "Real";
    QTest::newRow("7") << 7 << "Enumerated";
    QTest::newRow("8") << 8 << "Signed Int";
    QTest::newRow("9") << 9 << "Double";
    QTest::newRow("10") << 10 << "Unsigned Int";
    QTest::newRow("11") << 11 << "Unsigned Int";
    QTest::newRow("12") << 12 << "Real";
    QTest::newRow("13") << 13 << "Enumerated";
    QTest::newRow("16") << 16 << "Bit String";
    QTest::newRow("1") << 1 << "";
    QTest::newRow("14") << 14 << "";
    QTest::newRow("500") << 500 << "";
}

void TestVocabulary::aspected()
{
    QFETCH(int, objType);
    QFETCH(QString, name);
    QCOMPARE(Aspected_Data_Type_Value(objType, 100), name);
    // With property value 0, every position gives a null QString.
    QCOMPARE(Aspected_Data_Type_Value(objType, 0), QString());
}

void TestVocabulary::ede_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<int>("bytes");
    // Codes outside the table, such as 30 and 130, give an empty name, data type Null and 4 bytes.
    QTest::newRow("30 unknown") << 30 << "" << "Null" << 4;
    QTest::newRow("0") << 0 << "Analog Input" << "Real" << 4;
    QTest::newRow("2") << 2 << "Analog Value" << "Real" << 4;
    QTest::newRow("3") << 3 << "Binary Input" << "Enumerated" << 1;
    QTest::newRow("5") << 5 << "Binary Value" << "Enumerated" << 1;
    QTest::newRow("13") << 13 << "Multi-State Input" << "Unsigned Int" << 4;
    QTest::newRow("21") << 21 << "Life Safety Point" << "Enumerated" << 2;
    QTest::newRow("22") << 22 << "Life Safety Zone" << "Enumerated" << 2;
    QTest::newRow("23") << 23 << "Accumulator" << "Unsigned Int" << 4;
    // Code 39 is listed with 999 bytes, unlike the 1, 2, 4 or 8 of the other types.
    QTest::newRow("39") << 39 << "BitString Value" << "Bit String" << 999;
    QTest::newRow("45") << 45 << "Integer Value" << "Signed Int" << 4;
    QTest::newRow("46") << 46 << "Large Analog Value" << "Double" << 8;
    QTest::newRow("48") << 48 << "Positive Integer Value" << "Unsigned Int" << 4;
    QTest::newRow("130") << 130 << "" << "Null" << 4;
}

void TestVocabulary::ede()
{
    QFETCH(int, code);
    QFETCH(QString, objectName);
    QFETCH(QString, dataType);
    QFETCH(int, bytes);
    QCOMPARE(Get_ObjType_EDE(code), objectName);
    QCOMPARE(Get_DataType_EDE(code), dataType);
    QCOMPARE(Get_NumByte_EDE(code), bytes);
}

// Runs the slots without a GUI application. The .moc include supplies the meta-object code for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
