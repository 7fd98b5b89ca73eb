<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>ExitDialog</name>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>The software has been running.</source>
            <translation>The software has been running.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>MyMessagBox</name>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>No</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>VyEdit</name>
        <message>
            <source>%1 to %2</source>
            <translation>%1 to %2</translation>
        </message>
        <message>
            <source>%1 to %2 characters</source>
            <translation>%1 to %2 characters</translation>
        </message>
        <message>
            <source>%1 to %2 characters, excluding %3</source>
            <translation>%1 to %2 characters, excluding %3</translation>
        </message>
        <message>
            <source>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+) and dots (.).</source>
            <translation>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+) and dots (.).</translation>
        </message>
        <message>
            <source>Please refer to the product page for the code.</source>
            <translation>Please refer to the product page for the code.</translation>
        </message>
        <message>
            <source>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+), dots (.) and spaces.</source>
            <translation>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+), dots (.) and spaces.</translation>
        </message>
    </context>
    <context>
        <name>VyMulitLineEdit</name>
        <message>
            <source>%1 to %2 characters</source>
            <translation>%1 to %2 characters</translation>
        </message>
    </context>
</TS>
