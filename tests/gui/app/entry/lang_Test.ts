<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>SplashScreen</name>
    <message>
        <source>Loading...</source>
        <translation>Laden...</translation>
    </message>
</context>
</TS>
