<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Dialog_Import</name>
    <message numerus="yes">
        <source>Imported %n element(s).</source>
        <translation>
            <numerusform>Imported %n element.</numerusform>
            <numerusform>Imported %n elements.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) could not be imported and were skipped.</source>
        <translation>
            <numerusform>%n row could not be imported and was skipped.</numerusform>
            <numerusform>%n rows could not be imported and were skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n name(s) could not be created; their elements were imported without them.</source>
        <translation>
            <numerusform>%n name could not be created; its elements were imported without it.</numerusform>
            <numerusform>%n names could not be created; their elements were imported without them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ElementImport</name>
    <message numerus="yes">
        <source>%n more cell(s) of number fields hold such a text.</source>
        <translation>
            <numerusform>%n more cell of a number field holds such a text.</numerusform>
            <numerusform>%n more cells of number fields hold such texts.</numerusform>
        </translation>
    </message>
</context>
</TS>
