-- A small example catalogue. Statements end with a semicolon at the end of a line.
INSERT INTO Category (ID, Name, Parent_ID) VALUES (1, 'Resistors', NULL), (2, 'SMD resistors', 1), (3, 'THT resistors', 1),
    (4, 'Capacitors', NULL), (5, 'Ceramic', 4), (6, 'Electrolytic', 4), (7, 'Semiconductors', NULL), (8, 'Diodes', 7),
    (9, 'Transistors', 7), (10, 'Microcontrollers', 7);
INSERT INTO Location (ID, Name, Parent_ID) VALUES (1, 'Workshop cabinet', NULL), (2, 'Drawer A', 1), (3, 'Drawer B', 1),
    (4, 'Box 1', 2), (5, 'Box 2', 2), (6, 'Shelf', NULL);
INSERT INTO Packages (ID, Name) VALUES (1, '0603'), (2, '0805'), (3, '1206'), (4, 'Axial'), (5, 'Radial'), (6, 'SOD-123'),
    (7, 'SOT-23'), (8, 'TO-92'), (9, 'DIP-8'), (10, 'TQFP-32');
INSERT INTO Providers (ID, Name, Link) VALUES (1, 'Local shop', 'https://shop.example'), (2, 'Distributor', 'https://distributor.example');
INSERT INTO Units (ID, Name, Description, Indx, Parent_ID, Factor) VALUES
    (1, 'Ohm', 'ohm', 1, NULL, 0), (2, 'kOhm', 'kilo-ohm', 2, 1, 3), (3, 'MOhm', 'mega-ohm', 3, 1, 6),
    (4, 'F', 'farad', 4, NULL, 0), (5, 'uF', 'microfarad', 5, 4, -6), (6, 'nF', 'nanofarad', 6, 4, -9), (7, 'pF', 'picofarad', 7, 4, -12),
    (8, 'V', 'volt', 8, NULL, 0), (9, 'W', 'watt', 9, NULL, 0), (10, 'mW', 'milliwatt', 10, 9, -3),
    (11, 'A', 'ampere', 11, NULL, 0), (12, 'mA', 'milliampere', 12, 11, -3);
INSERT INTO Pointers (ID, Column_Name, Description) VALUES (1, 'Resistance', 'Nominal resistance'), (2, 'Tolerance, %', NULL),
    (3, 'Power', 'Rated power'), (4, 'Capacitance', NULL), (5, 'Voltage', 'Rated voltage'), (6, 'Current', 'Maximum current');
ALTER TABLE Parameters ADD COLUMN Parameter_1 REAL;
ALTER TABLE Parameters ADD COLUMN Parameter_2 REAL;
ALTER TABLE Parameters ADD COLUMN Parameter_3 REAL;
ALTER TABLE Parameters ADD COLUMN Parameter_4 REAL;
ALTER TABLE Parameters ADD COLUMN Parameter_5 REAL;
ALTER TABLE Parameters ADD COLUMN Parameter_6 REAL;
INSERT INTO Units_Pointers (Pointer_ID, Unit_ID) VALUES (1, 1), (1, 2), (1, 3), (3, 9), (3, 10), (4, 4), (4, 5), (4, 6), (4, 7),
    (5, 8), (6, 11), (6, 12);
INSERT INTO Category_Pointers (Category_ID, Pointer_ID) VALUES (1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3), (3, 1), (3, 2), (3, 3),
    (4, 4), (4, 5), (5, 4), (5, 5), (6, 4), (6, 5), (7, 5), (7, 6), (8, 5), (8, 6), (9, 5), (9, 6), (10, 5);
INSERT INTO Category_Packages (Category_ID, Package_ID) VALUES (2, 1), (2, 2), (2, 3), (3, 4), (5, 1), (5, 2), (6, 5), (8, 6), (8, 4),
    (9, 7), (9, 8), (10, 9), (10, 10);
INSERT INTO Category_Providers (Category_ID, Provider_ID) VALUES (2, 1), (2, 2), (3, 1), (5, 2), (6, 1), (8, 2), (9, 2), (10, 2);
INSERT INTO elements (ID, Name, Marking, Package_ID, Description, Location_ID, Category_ID, Quantity, Price_Input, Price_Output, Provider_ID, Datasheet) VALUES
    (1, 'Resistor 4.7k', '472', 2, 'Thick film chip resistor', 4, 2, 200, 0.01, 0.02, 1, NULL),
    (2, 'Resistor 10k', '103', 2, 'Thick film chip resistor', 4, 2, 150, 0.01, 0.02, 1, NULL),
    (3, 'Resistor 100R', '101', 1, 'Thick film chip resistor', 4, 2, 3, 0.01, 0.02, 2, NULL),
    (4, 'Resistor 1M', 'brown-black-green', 4, 'Carbon film resistor', 5, 3, 40, 0.02, 0.05, 1, NULL),
    (5, 'Capacitor 100n', '104', 2, 'X7R ceramic capacitor', 5, 5, 500, 0.01, 0.03, 2, NULL),
    (6, 'Capacitor 22p', '22', 1, 'C0G ceramic capacitor', 5, 5, 80, 0.01, 0.03, 2, NULL),
    (7, 'Capacitor 470u', '470uF 25V', 5, 'Aluminium electrolytic', 3, 6, 12, 0.15, 0.30, 1, NULL),
    (8, '1N4148', 'T4', 6, 'Small signal diode', 3, 8, 60, 0.02, 0.05, 2, NULL),
    (9, 'BC547', 'BC547B', 8, 'NPN transistor', 3, 9, 25, 0.05, 0.10, 2, NULL),
    (10, 'ATmega328P', 'ATMEGA328P-AU', 10, '8-bit microcontroller', 6, 10, 2, 2.10, 3.50, 2, NULL);
INSERT INTO Parameters (Element_ID, ParamID_UnitID, Parameter_1, Parameter_2, Parameter_3, Parameter_4, Parameter_5, Parameter_6) VALUES
    (1, 'p1=u2;p3=u10;', 4.7, 1, 125, NULL, NULL, NULL),
    (2, 'p1=u2;p3=u10;', 10, 1, 125, NULL, NULL, NULL),
    (3, 'p1=u1;p3=u10;', 100, 5, 100, NULL, NULL, NULL),
    (4, 'p1=u3;p3=u9;', 1, 5, 0.25, NULL, NULL, NULL),
    (5, 'p4=u6;p5=u8;', NULL, NULL, NULL, 100, 50, NULL),
    (6, 'p4=u7;p5=u8;', NULL, NULL, NULL, 22, 50, NULL),
    (7, 'p4=u5;p5=u8;', NULL, NULL, NULL, 470, 25, NULL),
    (8, 'p5=u8;p6=u12;', NULL, NULL, NULL, NULL, 100, 300),
    (9, 'p5=u8;p6=u12;', NULL, NULL, NULL, NULL, 45, 100),
    (10, 'p5=u8;', NULL, NULL, NULL, NULL, 5.5, NULL);
