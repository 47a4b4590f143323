<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>AutoBackup</name>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Error creating backup! Can&apos;t create backup the specified path:</source>
        <translation>Ошибка создания резервной копии! Не удаётся создать копию по указанному пути:</translation>
    </message>
    <message>
        <source>Error creating backup!</source>
        <translation>Ошибка создания резервной копии!</translation>
    </message>
    <message>
        <source>A backup name may not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;.</source>
        <translation>Имя копии не может содержать «/», «\» или «..».</translation>
    </message>
    <message>
        <source>A backup name may not begin with &quot;%1&quot;: the program keeps such names for its own temporary files.</source>
        <translation>Имя копии не может начинаться с «%1»: такие имена программа оставляет для своих временных файлов.</translation>
    </message>
    <message>
        <source>Another backup into the folder &quot;%1&quot; is running. Try again when it has finished.</source>
        <translation>В папку «%1» уже идёт другое резервное копирование. Повторите попытку, когда оно закончится.</translation>
    </message>
    <message>
        <source>The backup folder &quot;%1&quot; is read-only: nothing can be written there.</source>
        <translation>Папка резервных копий «%1» доступна только для чтения: в неё ничего нельзя записать.</translation>
    </message>
    <message>
        <source>the backup folder &quot;%1&quot;</source>
        <translation>папка резервных копий «%1»</translation>
    </message>
    <message>
        <source>the backup could not be written</source>
        <translation>резервную копию не удалось записать</translation>
    </message>
    <message>
        <source>The name is too long for a file in the backup folder &quot;%1&quot;. Choose a shorter name.</source>
        <translation>Имя слишком длинное для файла в папке резервных копий «%1». Выберите имя короче.</translation>
    </message>
    <message>
        <source>The backup could not be written into the folder &quot;%1&quot;: %2</source>
        <translation>Резервную копию не удалось записать в папку «%1»: %2</translation>
    </message>
</context>
<context>
    <name>CatalogueCheck</name>
    <message>
        <source>The catalogue file &quot;%1&quot; is empty: it holds no catalogue.</source>
        <translation>Файл каталога «%1» пуст: в нём нет каталога.</translation>
    </message>
    <message>
        <source>The catalogue file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Не удаётся прочитать файл каталога «%1»: %2.</translation>
    </message>
    <message>
        <source>The catalogue file &quot;%1&quot; is not an SQLite database.</source>
        <translation>Файл каталога «%1» не является базой данных SQLite.</translation>
    </message>
    <message>
        <source>The catalogue file &quot;%1&quot; is incomplete: it holds %2 bytes of %3. It may have been cut off while it was copied.</source>
        <translation>Файл каталога «%1» неполный: в нём %2 байт из %3. Возможно, он был обрезан при копировании.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a catalogue of this program: it has no table &quot;%2&quot;.</source>
        <translation>Файл «%1» не является каталогом этой программы: в нём нет таблицы «%2».</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a catalogue of this program: its table &quot;%2&quot; has no column &quot;%3&quot; in the place this program expects.</source>
        <translation>Файл «%1» не является каталогом этой программы: в его таблице «%2» нет столбца «%3» там, где программа его ожидает.</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; is in use by another program. Close that program, then start this one again.</source>
        <translation>Каталог «%1» занят другой программой. Закройте её и запустите эту программу снова.</translation>
    </message>
    <message>
        <source>The catalogue file &quot;%1&quot; is damaged: %2.</source>
        <translation>Файл каталога «%1» повреждён: %2.</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; cannot be changed: the file is read-only. Allow changes to it, then start again.</source>
        <translation>Каталог «%1» нельзя изменить: файл доступен только для чтения. Разрешите его изменение и запустите программу снова.</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; cannot be changed: the folder &quot;%2&quot; does not let the program create its journal file there (%3). Allow changes to the folder, then start again.</source>
        <translation>Каталог «%1» нельзя изменить: программа не может создать файл журнала в папке «%2» (%3). Разрешите изменения в этой папке и запустите программу снова.</translation>
    </message>
    <message>
        <source>The catalogue &quot;%1&quot; cannot be used: %2</source>
        <translation>Каталог «%1» нельзя использовать: %2</translation>
    </message>
</context>
<context>
    <name>CompoundFileReader</name>
    <message>
        <source>no compound file header</source>
        <translation>нет заголовка составного файла</translation>
    </message>
    <message>
        <source>an unknown compound file layout</source>
        <translation>неизвестное устройство составного файла</translation>
    </message>
    <message>
        <source>no sectors</source>
        <translation>нет секторов</translation>
    </message>
    <message>
        <source>more table sectors than the file holds</source>
        <translation>секторов таблиц больше, чем есть в файле</translation>
    </message>
    <message>
        <source>the DIFAT leaves the file</source>
        <translation>таблица DIFAT выходит за пределы файла</translation>
    </message>
    <message>
        <source>the DIFAT chain loops</source>
        <translation>цепочка DIFAT замыкается в кольцо</translation>
    </message>
    <message>
        <source>a FAT sector lies outside the file</source>
        <translation>сектор FAT лежит за пределами файла</translation>
    </message>
    <message>
        <source>no root entry</source>
        <translation>нет корневой записи</translation>
    </message>
    <message>
        <source>the mini stream is shorter than its size</source>
        <translation>мини-поток короче своего размера</translation>
    </message>
    <message>
        <source>a sector chain leaves the file</source>
        <translation>цепочка секторов выходит за пределы файла</translation>
    </message>
    <message>
        <source>a sector chain loops</source>
        <translation>цепочка секторов замыкается в кольцо</translation>
    </message>
    <message>
        <source>a sector chain runs into unused sectors</source>
        <translation>цепочка секторов ведёт в неиспользуемые секторы</translation>
    </message>
    <message>
        <source>a stream larger than the file</source>
        <translation>поток больше самого файла</translation>
    </message>
    <message>
        <source>a stream is shorter than its size</source>
        <translation>поток короче своего размера</translation>
    </message>
    <message>
        <source>no stream &quot;%1&quot;</source>
        <translation>нет потока «%1»</translation>
    </message>
</context>
<context>
    <name>DB_Manipulator</name>
    <message>
        <source>The %1 of the element &quot;%2&quot; is longer than the %3 characters a cell of an .xls file holds.</source>
        <translation>Поле «%1» элемента «%2» длиннее %3 символов, которые вмещает ячейка файла .xls.</translation>
    </message>
    <message>
        <source>The catalogue holds %1 elements; an .xls file holds at most %2.</source>
        <translation>В каталоге %1 элементов, а файл .xls вмещает не более %2.</translation>
    </message>
    <message>
        <source>Export error</source>
        <translation>Ошибка экспорта</translation>
    </message>
    <message>
        <source>Nothing was exported.</source>
        <translation>Ничего не экспортировано.</translation>
    </message>
    <message>
        <source>The file %1 could not be written:</source>
        <translation>Не удалось записать файл %1:</translation>
    </message>
</context>
<context>
    <name>DatasheetPreviewWindow</name>
    <message>
        <source>Tool bar</source>
        <translation>Панель инструментов</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>По ширине</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Страница целиком</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>Can&apos;t open the file
%1</source>
        <translation>Не удаётся открыть файл
%1</translation>
    </message>
    <message>
        <source>Can&apos;t show page %1</source>
        <translation>Не удаётся показать страницу %1</translation>
    </message>
    <message>
        <source>The file is missing:
%1</source>
        <translation>Файл не найден:
%1</translation>
    </message>
    <message>
        <source>The file has no pages:
%1</source>
        <translation>В файле нет страниц:
%1</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>The file is protected by a password:
%1

Password:</source>
        <translation>Файл защищён паролем:
%1

Пароль:</translation>
    </message>
    <message>
        <source>The file was not opened without its password:
%1</source>
        <translation>Файл не открыт: нужен пароль:
%1</translation>
    </message>
    <message>
        <source>The password is wrong for the file
%1</source>
        <translation>Неверный пароль к файлу
%1</translation>
    </message>
    <message>
        <source>The image is too large to show (%1 × %2 pixels):
%3</source>
        <translation>Изображение слишком велико для показа (%1 × %2 пикселей):
%3</translation>
    </message>
    <message>
        <source>This is not a document but a folder, a device or a pipe:
%1</source>
        <translation>Это не документ, а папка, устройство или канал:
%1</translation>
    </message>
    <message>
        <source>Can&apos;t show page %1: its drawing needs more memory than the viewer gives a page.</source>
        <translation>Не удаётся показать страницу %1: её рисунку нужно больше памяти, чем просмотрщик отводит на страницу.</translation>
    </message>
</context>
<context>
    <name>Delegate_Handbook</name>
    <message>
        <source>Select package image</source>
        <translation>Выбор изображения корпуса</translation>
    </message>
    <message>
        <source>Images </source>
        <translation>Изображения </translation>
    </message>
</context>
<context>
    <name>Delegate_Master</name>
    <message>
        <source>Value not stored</source>
        <translation>Значение не сохранено</translation>
    </message>
    <message>
        <source>The cell keeps its previous value.</source>
        <translation>В ячейке остаётся прежнее значение.</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>The file is missing:
%1</source>
        <translation>Файл не найден:
%1</translation>
    </message>
    <message>
        <source>This is not a file that can be opened:
%1</source>
        <translation>Это не файл, который можно открыть:
%1</translation>
    </message>
    <message>
        <source>The file is not opened, since it is a program or a launcher that would run:
%1</source>
        <translation>Файл не открыт: это программа или ярлык запуска, который был бы выполнен:
%1</translation>
    </message>
</context>
<context>
    <name>Dialog_About</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;version &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;версия &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Contact the author at:</source>
        <translation>Связаться с автором:</translation>
    </message>
    <message>
        <source>Download latest version:</source>
        <translation>Скачать последнюю версию:</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;If you like the program, &lt;/p&gt;&lt;p align=&quot;center&quot;&gt;you can always say thank you.&lt;/p&gt;&lt;p align=&quot;center&quot;&gt;Thanks taken here:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;Если программа вам нравится, &lt;/p&gt;&lt;p align=&quot;center&quot;&gt;вы всегда можете сказать спасибо.&lt;/p&gt;&lt;p align=&quot;center&quot;&gt;Благодарности принимаются здесь:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>E-mail copied to clipboard!</source>
        <translation>Адрес электронной почты скопирован в буфер обмена!</translation>
    </message>
    <message>
        <source>Purse number copied to clipboard!</source>
        <translation>Номер кошелька скопирован в буфер обмена!</translation>
    </message>
</context>
<context>
    <name>Dialog_ClearWarning</name>
    <message>
        <source>Delete all elements from database?</source>
        <translation>Удалить все элементы из базы данных?</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Clear database</source>
        <translation>Очистить базу данных</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Dialog_CommonData</name>
    <message>
        <source>Reference</source>
        <translation>Справочники</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Отметить все</translation>
    </message>
    <message>
        <source>Uncheck all</source>
        <translation>Снять все отметки</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
    <message>
        <source>Packages</source>
        <translation>Корпуса</translation>
    </message>
    <message>
        <source>Providers</source>
        <translation>Поставщики</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Единицы измерения</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>Файл изображения</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Ссылка</translation>
    </message>
    <message>
        <source>Descriptions</source>
        <translation>Описания</translation>
    </message>
    <message>
        <source>List to category</source>
        <translation>Список → категория</translation>
    </message>
    <message>
        <source>Error saving</source>
        <translation>Ошибка сохранения</translation>
    </message>
    <message>
        <source>The changes could not be saved and have been undone.</source>
        <translation>Изменения не удалось сохранить, они отменены.</translation>
    </message>
    <message>
        <source>Category to list</source>
        <translation>Категория → список</translation>
    </message>
    <message>
        <source>Because of this failure every change made since the window opened has been undone. The window closes.</source>
        <translation>Из-за этой ошибки все изменения, сделанные с момента открытия окна, отменены. Окно будет закрыто.</translation>
    </message>
    <message>
        <source>Catalogue busy</source>
        <translation>Каталог занят</translation>
    </message>
    <message>
        <source>The catalogue is in use by another program, so the changes could not be saved yet. They are kept: press Save again when that program has finished, or Cancel to undo them.</source>
        <translation>Каталог используется другой программой, поэтому изменения пока не удалось сохранить. Они не потеряны: нажмите «Сохранить» ещё раз, когда та программа закончит работу, или «Отмена», чтобы отменить их.</translation>
    </message>
</context>
<context>
    <name>Dialog_CreateBackup</name>
    <message>
        <source>Database backup creation</source>
        <translation>Создание резервной копии базы данных</translation>
    </message>
    <message>
        <source>Backup name</source>
        <translation>Имя копии</translation>
    </message>
    <message>
        <source>Backup dir</source>
        <translation>Папка копий</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>Backup created</source>
        <translation>Резервная копия создана</translation>
    </message>
    <message>
        <source>The backup was written to:
%1</source>
        <translation>Резервная копия записана в файл:
%1</translation>
    </message>
    <message>
        <source>No backup created</source>
        <translation>Резервная копия не создана</translation>
    </message>
    <message>
        <source>No backup was made: the newest backup in the folder
%1
is of %2, and the next one is due on %3.
Give the backup a name to make one now.</source>
        <translation>Резервная копия не создана: самая новая копия в папке
%1
сделана %2, а следующая запланирована на %3.
Чтобы создать копию сейчас, задайте ей имя.</translation>
    </message>
</context>
<context>
    <name>Dialog_EditElement</name>
    <message>
        <source>Add/Edit element</source>
        <translation>Добавление/изменение элемента</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Место хранения</translation>
    </message>
    <message>
        <source>Main data</source>
        <translation>Основные данные</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Marking</source>
        <translation>Маркировка</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Корпус</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Input price</source>
        <translation>Цена закупки</translation>
    </message>
    <message>
        <source>Output price</source>
        <translation>Цена продажи</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Поставщик</translation>
    </message>
    <message>
        <source>Datasheet</source>
        <translation>Документация</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>Note file</source>
        <translation>Файл примечания</translation>
    </message>
    <message>
        <source>Attach file</source>
        <translation>Прикрепить файл</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Remove file</source>
        <translation>Удалить файл</translation>
    </message>
    <message>
        <source>Select image</source>
        <translation>Выбор изображения</translation>
    </message>
    <message>
        <source>The file name &apos;%1&apos; contains &apos;;&apos;, which separates the datasheets of an element. Rename the file and choose it again.</source>
        <translation>Имя файла «%1» содержит «;», которой разделяются файлы документации элемента. Переименуйте файл и выберите его снова.</translation>
    </message>
    <message>
        <source>Images </source>
        <translation>Изображения </translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Выбор файла</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Error copy file</source>
        <translation>Ошибка копирования файла</translation>
    </message>
    <message>
        <source>Two different files are to be copied to &apos;%1&apos;. Remove one of them.</source>
        <translation>В «%1» должны быть скопированы два разных файла. Уберите один из них.</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; exists already and is not replaced. Choose the file again.</source>
        <translation>Файл «%1» уже существует и не будет заменён. Выберите файл снова.</translation>
    </message>
    <message>
        <source>Current item will be moved to category &apos;%1&apos;
Parameters relocatable element that do not correspond to this category will be deleted.
Save changes?</source>
        <translation>Текущий элемент будет перенесён в категорию «%1»
Параметры переносимого элемента, которых нет у этой категории, будут удалены.
Сохранить изменения?</translation>
    </message>
    <message>
        <source>Element not saved</source>
        <translation>Элемент не сохранён</translation>
    </message>
</context>
<context>
    <name>Dialog_HideShow</name>
    <message>
        <source>Show columns</source>
        <translation>Показ столбцов</translation>
    </message>
    <message>
        <source>In table</source>
        <translation>В таблице</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Dialog_HideShowParams</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Show columns</source>
        <translation>Показ столбцов</translation>
    </message>
</context>
<context>
    <name>Dialog_Import</name>
    <message>
        <source>Import database</source>
        <translation>Импорт в базу данных</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The sheet is too large to import: %1 rows by %2 columns (at most %3 columns and %4 cells).</source>
        <translation>Лист слишком велик для импорта: %1 строк на %2 столбцов (не более %3 столбцов и %4 ячеек).</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Ошибка импорта</translation>
    </message>
    <message>
        <source>No row could be imported; nothing was changed. Error.log says why.</source>
        <translation>Не удалось импортировать ни одной строки; ничего не изменено. Причины записаны в Error.log.</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n element(s).</source>
        <translation>
            <numerusform>Импортирован %n элемент.</numerusform>
            <numerusform>Импортировано %n элемента.</numerusform>
            <numerusform>Импортировано %n элементов.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) could not be imported and were skipped.</source>
        <translation>
            <numerusform>%n строку не удалось импортировать, она пропущена.</numerusform>
            <numerusform>%n строки не удалось импортировать, они пропущены.</numerusform>
            <numerusform>%n строк не удалось импортировать, они пропущены.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n name(s) could not be created; their elements were imported without them.</source>
        <translation>
            <numerusform>%n название не удалось создать; элементы импортированы без него.</numerusform>
            <numerusform>%n названия не удалось создать; элементы импортированы без них.</numerusform>
            <numerusform>%n названий не удалось создать; элементы импортированы без них.</numerusform>
        </translation>
    </message>
    <message>
        <source>Error.log says why.</source>
        <translation>Причины записаны в Error.log.</translation>
    </message>
    <message>
        <source>Nothing was imported. Correct the text in the table and import again.</source>
        <translation>Ничего не импортировано. Исправьте текст в таблице и повторите импорт.</translation>
    </message>
</context>
<context>
    <name>Dialog_PrintPreview</name>
    <message>
        <source>Scale,%: </source>
        <translation>Масштаб, %: </translation>
    </message>
</context>
<context>
    <name>Dialog_PutTakeElement</name>
    <message>
        <source>Put/Take</source>
        <translation>Положить/взять</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Взять</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Put</source>
        <translation>Положить</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Элемент</translation>
    </message>
</context>
<context>
    <name>Dialog_Settings</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Таблицы</translation>
    </message>
    <message>
        <source>Files and folders</source>
        <translation>Файлы и папки</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Подсветка</translation>
    </message>
    <message>
        <source>Highlight color</source>
        <translation>Цвет подсветки</translation>
    </message>
    <message>
        <source>Elements, the number of which is less than</source>
        <translation>Элементы, количество которых меньше</translation>
    </message>
    <message>
        <source>Show full path in location column</source>
        <translation>Полный путь в столбце места хранения</translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Разделитель</translation>
    </message>
    <message>
        <source>Datasheet</source>
        <translation>Документация</translation>
    </message>
    <message>
        <source>Default folder</source>
        <translation>Папка по умолчанию</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Copy files to the default folder</source>
        <translation>Копировать файлы в папку по умолчанию</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>Выбирать папку назначения</translation>
    </message>
    <message>
        <source>Don&apos;t copy file</source>
        <translation>Не копировать файл</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Изображения элементов</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Места хранения</translation>
    </message>
    <message>
        <source>Package images</source>
        <translation>Изображения корпусов</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>Значения по умолчанию</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервное копирование</translation>
    </message>
    <message>
        <source>Backup dir</source>
        <translation>Папка копий</translation>
    </message>
    <message>
        <source>Create backup every</source>
        <translation>Создавать копию каждые</translation>
    </message>
    <message>
        <source>days</source>
        <translation>дн.</translation>
    </message>
    <message>
        <source>Use internal viewer for PDF files</source>
        <translation>Открывать PDF-файлы во встроенном просмотрщике</translation>
    </message>
    <message>
        <source>Hide prices</source>
        <translation>Скрыть цены</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Выбор папки</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Restart program to change language.</source>
        <translation>Язык сменится после перезапуска программы.</translation>
    </message>
    <message>
        <source>Wrong folder</source>
        <translation>Неверная папка</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be written.</source>
        <translation>В папку «%1» нельзя записывать файлы.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Папка «%1» не существует.</translation>
    </message>
    <message>
        <source>Choose another folder, or leave the field empty for the default folder.</source>
        <translation>Выберите другую папку или оставьте поле пустым, чтобы использовать папку по умолчанию.</translation>
    </message>
</context>
<context>
    <name>ElementImport</name>
    <message>
        <source>&quot;%1&quot; is not a number as the program&apos;s language writes numbers, and would be stored as %2, which may not be the number meant. Write the number as this language does, for example %3.</source>
        <translation>«%1» — не число в записи языка программы; оно было бы сохранено как %2, а это может быть не то число, которое имелось в виду. Запишите число так, как это принято в языке программы, например %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n more cell(s) of number fields hold such a text.</source>
        <translation>
            <numerusform>Ещё %n ячейка числовых полей содержит такой текст.</numerusform>
            <numerusform>Ещё %n ячейки числовых полей содержат такой текст.</numerusform>
            <numerusform>Ещё %n ячеек числовых полей содержат такой текст.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ErrorHandler</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The change could not be written: an earlier failure has already undone the changes it belonged to.</source>
        <translation>Изменение не удалось записать: предыдущая ошибка уже отменила изменения, частью которых оно было.</translation>
    </message>
    <message>
        <source>The catalogue is in use by another program, which keeps it locked, so it could not be read or changed just now. Try again when that program has finished.</source>
        <translation>Каталог используется другой программой, которая его заблокировала, поэтому сейчас его не удалось прочитать или изменить. Повторите попытку, когда та программа закончит работу.</translation>
    </message>
    <message>
        <source>The catalogue could not be written (%1): the change has not been made.</source>
        <translation>Каталог не удалось записать (%1): изменение не внесено.</translation>
    </message>
    <message>
        <source>The catalogue file is damaged (%1). Close the program and restore the catalogue from a backup.</source>
        <translation>Файл каталога повреждён (%1). Закройте программу и восстановите каталог из резервной копии.</translation>
    </message>
    <message>
        <source>the catalogue</source>
        <translation>каталог</translation>
    </message>
    <message>
        <source>the change could not be written and has not been made</source>
        <translation>изменение не удалось записать, и оно не внесено</translation>
    </message>
    <message>
        <source>The disk that holds %1 is full: %2. Make room on the disk, then try again.</source>
        <translation>Диск, на котором находится %1, заполнен: %2. Освободите место на диске и повторите попытку.</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot;</source>
        <translation>папка «%1»</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>файл не удалось записать</translation>
    </message>
</context>
<context>
    <name>FilesAndFolders</name>
    <message>
        <source>Select folder</source>
        <translation>Выбор папки</translation>
    </message>
    <message>
        <source>Error copy file</source>
        <translation>Ошибка копирования файла</translation>
    </message>
    <message>
        <source>Save file as</source>
        <translation>Сохранить файл как</translation>
    </message>
    <message>
        <source>The copy must be saved in the folder &apos;%1&apos;.</source>
        <translation>Копия должна быть сохранена в папке «%1».</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; exists already. Choose another name.</source>
        <translation>Файл «%1» уже существует. Выберите другое имя.</translation>
    </message>
    <message>
        <source>The folder cannot be created.</source>
        <translation>Не удаётся создать папку.</translation>
    </message>
    <message>
        <source>Cannot copy the file &apos;%1&apos; to &apos;%2&apos;.</source>
        <translation>Не удаётся скопировать файл «%1» в «%2».</translation>
    </message>
    <message>
        <source>Warning!
File: &apos;%1&apos; exist in directory &apos;%2&apos;
Rename file?</source>
        <translation>Внимание!
Файл «%1» уже есть в папке «%2»
Переименовать файл?</translation>
    </message>
</context>
<context>
    <name>FilterEdit</name>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Not a number. Type digits with &quot;.&quot; or &quot;,&quot; as the decimal separator, without blanks, for example 4.7 or 1e-3.</source>
        <translation>Это не число. Введите цифры с «.» или «,» в качестве десятичного разделителя, без пробелов, например 4,7 или 1e-3.</translation>
    </message>
</context>
<context>
    <name>ImageThumbnail</name>
    <message>
        <source>The image cannot be read:
%1</source>
        <translation>Не удаётся прочитать изображение:
%1</translation>
    </message>
    <message>
        <source>The image is too large to show here (%1 × %2 pixels):
%3</source>
        <translation>Изображение слишком велико, чтобы показать его здесь (%1 × %2 пикселей):
%3</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Trelvik</source>
        <translation>Trelvik</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Категория</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Место хранения</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Поиск:</translation>
    </message>
    <message>
        <source>Everywhere</source>
        <translation>Везде</translation>
    </message>
    <message>
        <source>By name</source>
        <translation>По наименованию</translation>
    </message>
    <message>
        <source>By marking</source>
        <translation>По маркировке</translation>
    </message>
    <message>
        <source>By description</source>
        <translation>По описанию</translation>
    </message>
    <message>
        <source>Elements</source>
        <translation>Элементы</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервная копия</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Table elements</source>
        <translation>Таблица элементов</translation>
    </message>
    <message>
        <source>Table parameters</source>
        <translation>Таблица параметров</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Сервис</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Clone</source>
        <translation>Клонировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Put element</source>
        <translation>Положить элемент</translation>
    </message>
    <message>
        <source>Take element</source>
        <translation>Взять элемент</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Справочники</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>All items</source>
        <translation>Все элементы</translation>
    </message>
    <message>
        <source>Create backup</source>
        <translation>Создать резервную копию</translation>
    </message>
    <message>
        <source>Clear database</source>
        <translation>Очистить базу данных</translation>
    </message>
    <message>
        <source>Print selected</source>
        <translation>Печать выделенного</translation>
    </message>
    <message>
        <source>Hide/show columns</source>
        <translation>Скрыть/показать столбцы</translation>
    </message>
    <message>
        <source>Show all columns</source>
        <translation>Показать все столбцы</translation>
    </message>
    <message>
        <source>New category</source>
        <translation>Новая категория</translation>
    </message>
    <message>
        <source>New subcategory</source>
        <translation>Новая подкатегория</translation>
    </message>
    <message>
        <source>New section</source>
        <translation>Новый раздел</translation>
    </message>
    <message>
        <source>New subsection</source>
        <translation>Новый подраздел</translation>
    </message>
    <message>
        <source>Add image</source>
        <translation>Добавить изображение</translation>
    </message>
    <message>
        <source>Remove image</source>
        <translation>Удалить изображение</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Marking</source>
        <translation>Маркировка</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Datasheet</source>
        <translation>Документация</translation>
    </message>
    <message>
        <source>Rename column</source>
        <translation>Переименовать столбец</translation>
    </message>
    <message>
        <source>Default column name</source>
        <translation>Исходное название столбца</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>No category found!</source>
        <translation>Нет ни одной категории!</translation>
    </message>
    <message>
        <source>No location found!</source>
        <translation>Нет ни одного места хранения!</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Предупреждение!</translation>
    </message>
    <message>
        <source>Elements will be deleted. Continue?</source>
        <translation>Элементы будут удалены. Продолжить?</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Взять</translation>
    </message>
    <message>
        <source>Put</source>
        <translation>Положить</translation>
    </message>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>No items selected!</source>
        <translation>Ничего не выделено!</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>Ошибка!</translation>
    </message>
    <message>
        <source>An element without a category can&apos;t be moved to another category.</source>
        <translation>Элемент без категории нельзя перенести в другую категорию.</translation>
    </message>
    <message>
        <source>Value is not found.</source>
        <translation>Ничего не найдено.</translation>
    </message>
    <message>
        <source>The connection to the database was lost. The program will now close.</source>
        <translation>Соединение с базой данных потеряно. Программа будет закрыта.</translation>
    </message>
    <message>
        <source>Save file as</source>
        <translation>Сохранить файл как</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить его?</translation>
    </message>
    <message>
        <source>Select excel file</source>
        <translation>Выбор файла Excel</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Ошибка импорта</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;:
%2</source>
        <translation>Не удаётся прочитать «%1»:
%2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The settings could not be saved: the file &quot;%1&quot; cannot be written. The layout of the windows and the settings changed in this session are lost.</source>
        <translation>Не удалось сохранить настройки: файл «%1» недоступен для записи. Расположение окон и настройки, изменённые в этом сеансе, потеряны.</translation>
    </message>
    <message>
        <source>The datasheet is not opened: its name leads out of the datasheet folder.
%1</source>
        <translation>Документация не открыта: её имя ведёт за пределы папки документации.
%1</translation>
    </message>
    <message>
        <source>Selected items will be moved to category &apos;%1&apos;
Parameters relocatable elements that do not correspond to this category will be deleted.
Continue?</source>
        <translation>Выделенные элементы будут перенесены в категорию «%1»
Параметры переносимых элементов, которых нет у этой категории, будут удалены.
Продолжить?</translation>
    </message>
    <message>
        <source>Selected items will be moved to section &apos;%1&apos;
Continue?</source>
        <translation>Выделенные элементы будут перенесены в раздел «%1»
Продолжить?</translation>
    </message>
    <message>
        <source>Error deleting location: %1
Location contains elements!</source>
        <translation>Ошибка удаления места хранения: %1
В месте хранения есть элементы!</translation>
    </message>
    <message>
        <source>Error deleting category: %1
Category contains elements!</source>
        <translation>Ошибка удаления категории: %1
В категории есть элементы!</translation>
    </message>
</context>
<context>
    <name>MasterModel</name>
    <message>
        <source>Name</source>
        <translation>Наименование</translation>
    </message>
    <message>
        <source>Marking</source>
        <translation>Маркировка</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Корпус</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Input price</source>
        <translation>Цена закупки</translation>
    </message>
    <message>
        <source>Output price</source>
        <translation>Цена продажи</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Поставщик</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Место хранения</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>No row was changed: the element is no longer in the catalogue.</source>
        <translation>Ничего не изменено: элемента больше нет в каталоге.</translation>
    </message>
    <message>
        <source>The source element has no parameter row.</source>
        <translation>У исходного элемента нет строки параметров.</translation>
    </message>
</context>
<context>
    <name>NumberField</name>
    <message>
        <source>The field is empty.</source>
        <translation>Поле пусто.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>«%1» — не число.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could be read as %2 or as %3.</source>
        <translation>«%1» можно прочесть и как %2, и как %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number.</source>
        <translation>«%1» — не целое число.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is outside the range of the field.</source>
        <translation>«%1» вне допустимого диапазона поля.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has more decimals than the field keeps.</source>
        <translation>В «%1» больше знаков после запятой, чем хранит поле.</translation>
    </message>
    <message>
        <source>It takes whole numbers from %1 to %2, without digit groups.</source>
        <translation>Поле принимает целые числа от %1 до %2, без разделителей разрядов.</translation>
    </message>
    <message>
        <source>It takes numbers from %1 to %2 with at most %3 decimals, with &quot;.&quot; or &quot;,&quot; as the decimal separator and without digit groups.</source>
        <translation>Поле принимает числа от %1 до %2, не более %3 знаков после запятой, с «.» или «,» в качестве десятичного разделителя и без разделителей разрядов.</translation>
    </message>
</context>
<context>
    <name>PendingFiles</name>
    <message>
        <source>The copy is incomplete.</source>
        <translation>Копия неполная.</translation>
    </message>
    <message>
        <source>The list of files in progress cannot be written beside the catalogue (%1).</source>
        <translation>Не удаётся записать рядом с каталогом список обрабатываемых файлов (%1).</translation>
    </message>
    <message>
        <source>A file of that name exists already and is not replaced.</source>
        <translation>Файл с таким именем уже существует и не будет заменён.</translation>
    </message>
</context>
<context>
    <name>SheetContent</name>
    <message>
        <source>a cell outside the sheet</source>
        <translation>ячейка за пределами листа</translation>
    </message>
    <message>
        <source>more than %L1 cells with a value</source>
        <translation>больше %L1 заполненных ячеек</translation>
    </message>
    <message>
        <source>a sheet of more than %L1 cells from A1 to its last cell</source>
        <translation>лист больше %L1 ячеек от A1 до последней ячейки</translation>
    </message>
    <message>
        <source>a text of more than %L1 characters</source>
        <translation>текст длиннее %L1 символов</translation>
    </message>
    <message>
        <source>more than %L1 characters of text</source>
        <translation>больше %L1 символов текста</translation>
    </message>
    <message>
        <source>more than %L1 shared texts</source>
        <translation>больше %L1 общих строк</translation>
    </message>
    <message>
        <source>cell %1: %2</source>
        <translation>ячейка %1: %2</translation>
    </message>
</context>
<context>
    <name>SpreadsheetReader</name>
    <message>
        <source>The file %1 could not be opened: %2</source>
        <translation>Не удалось открыть файл %1: %2</translation>
    </message>
    <message>
        <source>The file %1 is too large to import.</source>
        <translation>Файл %1 слишком велик для импорта.</translation>
    </message>
    <message>
        <source>The file %1 could not be read: %2</source>
        <translation>Не удалось прочитать файл %1: %2</translation>
    </message>
    <message>
        <source>The file is not an Excel workbook (.xls or .xlsx).</source>
        <translation>Файл не является книгой Excel (.xls или .xlsx).</translation>
    </message>
    <message>
        <source>The workbook is protected by a password. Save it without a password and try again.</source>
        <translation>Книга защищена паролем. Сохраните её без пароля и попробуйте снова.</translation>
    </message>
    <message>
        <source>The workbook is in a format this program does not read (%1). Save it as an Excel 97-2003 or Excel workbook and try again.</source>
        <translation>Книга сохранена в формате, который программа не читает (%1). Сохраните её как книгу Excel 97-2003 или книгу Excel и попробуйте снова.</translation>
    </message>
    <message>
        <source>The workbook is damaged and cannot be read (%1).</source>
        <translation>Книга повреждена и не может быть прочитана (%1).</translation>
    </message>
    <message>
        <source>This is not a file but a folder, a device or a pipe; only files can be imported.</source>
        <translation>Это не файл, а папка, устройство или канал; импортировать можно только файлы.</translation>
    </message>
    <message>
        <source>The workbook is too large to import (%1).</source>
        <translation>Книга слишком велика для импорта (%1).</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>Total elements:  </source>
        <translation>Всего элементов:  </translation>
    </message>
    <message>
        <source>Shown elements:  </source>
        <translation>Показано элементов:  </translation>
    </message>
    <message>
        <source>Elements selected:  </source>
        <translation>Выделено элементов:  </translation>
    </message>
</context>
<context>
    <name>TableView_Base</name>
    <message>
        <source>Error deleting</source>
        <translation>Ошибка удаления</translation>
    </message>
    <message>
        <source>Error saving</source>
        <translation>Ошибка сохранения</translation>
    </message>
</context>
<context>
    <name>TableView_Master</name>
    <message>
        <source>N</source>
        <translation>№</translation>
    </message>
</context>
<context>
    <name>TableView_Packages</name>
    <message>
        <source>Can&apos;t delete. Package used!</source>
        <translation>Удалить нельзя: корпус используется!</translation>
    </message>
    <message>
        <source>The package &quot;%1&quot; is already in the list.</source>
        <translation>Корпус «%1» уже есть в списке.</translation>
    </message>
</context>
<context>
    <name>TableView_Parameters</name>
    <message>
        <source>Can&apos;t delete. Parameter used!</source>
        <translation>Удалить нельзя: параметр используется!</translation>
    </message>
</context>
<context>
    <name>TableView_Providers</name>
    <message>
        <source>Can&apos;t delete. Provider used!</source>
        <translation>Удалить нельзя: поставщик используется!</translation>
    </message>
    <message>
        <source>The provider &quot;%1&quot; is already in the list.</source>
        <translation>Поставщик «%1» уже есть в списке.</translation>
    </message>
</context>
<context>
    <name>TableView_Units</name>
    <message>
        <source>Error deleting</source>
        <translation>Ошибка удаления</translation>
    </message>
    <message>
        <source>Can&apos;t delete. Units are used!</source>
        <translation>Удалить нельзя: единицы измерения используются!</translation>
    </message>
    <message>
        <source>Can&apos;t delete. Other units are derived from the unit!</source>
        <translation>Удалить нельзя: от этой единицы образованы другие!</translation>
    </message>
    <message>
        <source>Error editing</source>
        <translation>Ошибка изменения</translation>
    </message>
    <message>
        <source>Can&apos;t change the base unit or the factor. Units are used!</source>
        <translation>Изменить базовую единицу или множитель нельзя: единицы измерения используются!</translation>
    </message>
    <message>
        <source>The unit &quot;%1&quot; is already in the list.</source>
        <translation>Единица измерения «%1» уже есть в списке.</translation>
    </message>
</context>
<context>
    <name>TreeWidgetDelegate</name>
    <message>
        <source>New category</source>
        <translation>Новая категория</translation>
    </message>
    <message>
        <source>New section</source>
        <translation>Новый раздел</translation>
    </message>
</context>
<context>
    <name>TreeWidget_Editable</name>
    <message>
        <source>Attention!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Root section</source>
        <translation>Корневой раздел</translation>
    </message>
    <message>
        <source>Select image</source>
        <translation>Выбор изображения</translation>
    </message>
    <message>
        <source>Images </source>
        <translation>Изображения </translation>
    </message>
    <message>
        <source>Selected section will be moved to &apos;%1&apos;
Continue?</source>
        <translation>Выделенный раздел будет перенесён в «%1»
Продолжить?</translation>
    </message>
    <message>
        <source>These categories have a missing parent or a loop of parents and are shown at the top level of the category tree:
%1</source>
        <translation>У этих категорий нет родителя или родители замкнуты в цикл; они показаны на верхнем уровне дерева категорий:
%1</translation>
    </message>
    <message>
        <source>These storage locations have a missing parent or a loop of parents and are shown at the top level of the location tree:
%1</source>
        <translation>У этих мест хранения нет родителя или родители замкнуты в цикл; они показаны на верхнем уровне дерева мест хранения:
%1</translation>
    </message>
</context>
<context>
    <name>UnitEditor</name>
    <message>
        <source>Other units are derived from this unit, so it stays a base unit.</source>
        <translation>От этой единицы образованы другие, поэтому она остаётся базовой.</translation>
    </message>
</context>
<context>
    <name>XlsFormat</name>
    <message>
        <source>no workbook stream</source>
        <translation>нет потока книги</translation>
    </message>
    <message>
        <source>a workbook older than Excel 97</source>
        <translation>книга старше Excel 97</translation>
    </message>
    <message>
        <source>the workbook does not start with its globals</source>
        <translation>книга не начинается с общих данных</translation>
    </message>
    <message>
        <source>the workbook holds no worksheet</source>
        <translation>в книге нет рабочего листа</translation>
    </message>
    <message>
        <source>a password protects the workbook</source>
        <translation>книга защищена паролем</translation>
    </message>
    <message>
        <source>a damaged sheet name</source>
        <translation>повреждено имя листа</translation>
    </message>
    <message>
        <source>a damaged shared string table</source>
        <translation>повреждена таблица общих строк</translation>
    </message>
    <message>
        <source>the workbook globals end early</source>
        <translation>общие данные книги обрываются</translation>
    </message>
    <message>
        <source>the sheet lies outside the workbook</source>
        <translation>лист лежит за пределами книги</translation>
    </message>
    <message>
        <source>the sheet does not start where the list says</source>
        <translation>лист начинается не там, где указано в списке</translation>
    </message>
    <message>
        <source>a short text cell</source>
        <translation>слишком короткая текстовая ячейка</translation>
    </message>
    <message>
        <source>a text cell refers to a missing string</source>
        <translation>текстовая ячейка ссылается на несуществующую строку</translation>
    </message>
    <message>
        <source>a damaged text cell</source>
        <translation>повреждена текстовая ячейка</translation>
    </message>
    <message>
        <source>a short number cell</source>
        <translation>слишком короткая числовая ячейка</translation>
    </message>
    <message>
        <source>a damaged run of number cells</source>
        <translation>повреждён ряд числовых ячеек</translation>
    </message>
    <message>
        <source>a short cell</source>
        <translation>слишком короткая ячейка</translation>
    </message>
    <message>
        <source>a short formula cell</source>
        <translation>слишком короткая ячейка с формулой</translation>
    </message>
    <message>
        <source>a damaged formula result</source>
        <translation>повреждён результат формулы</translation>
    </message>
    <message>
        <source>the sheet ends early</source>
        <translation>лист обрывается</translation>
    </message>
    <message>
        <source>a number cell that holds no number</source>
        <translation>числовая ячейка без числа</translation>
    </message>
</context>
<context>
    <name>XlsWriter</name>
    <message>
        <source>A sheet holds at most %1 rows.</source>
        <translation>Лист вмещает не более %1 строк.</translation>
    </message>
    <message>
        <source>A cell holds at most %1 characters.</source>
        <translation>Ячейка вмещает не более %1 символов.</translation>
    </message>
    <message>
        <source>The sheet name &quot;%1&quot; is not allowed.</source>
        <translation>Имя листа «%1» недопустимо.</translation>
    </message>
    <message>
        <source>The workbook would hold %1, more than can be imported again.</source>
        <translation>Книга содержала бы %1 — больше, чем можно импортировать обратно.</translation>
    </message>
    <message>
        <source>The workbook would take %L1 MB, more than the %L2 MB a workbook to import may take.</source>
        <translation>Книга заняла бы %L1 МБ — больше, чем %L2 МБ, допустимые для импортируемой книги.</translation>
    </message>
</context>
<context>
    <name>XlsxFormat</name>
    <message>
        <source>more than %L1 MB of XML</source>
        <translation>больше %L1 МБ XML</translation>
    </message>
    <message>
        <source>a document type declaration</source>
        <translation>объявление типа документа</translation>
    </message>
    <message>
        <source>an XML text or tag of more than %L1 bytes</source>
        <translation>текст или тег XML длиннее %L1 байт</translation>
    </message>
    <message>
        <source>more than %L1 XML elements</source>
        <translation>больше %L1 элементов XML</translation>
    </message>
    <message>
        <source>elements nested more than %1 deep</source>
        <translation>элементы вложены глубже %1 уровней</translation>
    </message>
    <message>
        <source>a row without a valid number</source>
        <translation>строка без правильного номера</translation>
    </message>
    <message>
        <source>a cell with a malformed reference</source>
        <translation>ячейка с неправильным адресом</translation>
    </message>
    <message>
        <source>a text cell refers to a missing string</source>
        <translation>текстовая ячейка ссылается на несуществующую строку</translation>
    </message>
    <message>
        <source>a number cell that holds no number</source>
        <translation>числовая ячейка без числа</translation>
    </message>
    <message>
        <source>encrypted archive members</source>
        <translation>зашифрованные части архива</translation>
    </message>
    <message>
        <source>not an Office document</source>
        <translation>это не документ Office</translation>
    </message>
    <message>
        <source>no workbook in the package</source>
        <translation>в пакете нет книги</translation>
    </message>
    <message>
        <source>the document is not a workbook</source>
        <translation>документ не является книгой</translation>
    </message>
    <message>
        <source>the workbook holds no worksheet</source>
        <translation>в книге нет рабочего листа</translation>
    </message>
    <message>
        <source>a part in an encoding other than UTF-8 or UTF-16</source>
        <translation>часть в кодировке, отличной от UTF-8 и UTF-16</translation>
    </message>
    <message>
        <source>an XML element with more than %L1 attributes</source>
        <translation>элемент XML с числом атрибутов более %L1</translation>
    </message>
    <message>
        <source>a number beyond the largest one the program can hold</source>
        <translation>число больше наибольшего, которое может хранить программа</translation>
    </message>
</context>
<context>
    <name>ZipArchive</name>
    <message>
        <source>a damaged compressed part</source>
        <translation>повреждена сжатая часть</translation>
    </message>
    <message>
        <source>no zip directory</source>
        <translation>нет каталога zip</translation>
    </message>
    <message>
        <source>a zip64 archive</source>
        <translation>архив zip64</translation>
    </message>
    <message>
        <source>the zip directory lies outside the file</source>
        <translation>каталог zip лежит за пределами файла</translation>
    </message>
    <message>
        <source>a damaged zip directory</source>
        <translation>повреждён каталог zip</translation>
    </message>
    <message>
        <source>no part &quot;%1&quot;</source>
        <translation>нет части «%1»</translation>
    </message>
    <message>
        <source>a damaged zip member</source>
        <translation>повреждена часть архива zip</translation>
    </message>
    <message>
        <source>a zip member runs past the end of the file</source>
        <translation>часть архива zip выходит за конец файла</translation>
    </message>
    <message>
        <source>a zip member compressed in an unknown way</source>
        <translation>часть архива zip сжата неизвестным способом</translation>
    </message>
    <message>
        <source>no decompressor</source>
        <translation>нет распаковщика</translation>
    </message>
    <message>
        <source>the part &quot;%1&quot; does not match its check sum</source>
        <translation>часть «%1» не совпадает со своей контрольной суммой</translation>
    </message>
</context>
</TS>
