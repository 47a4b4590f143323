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
        <source>A backup name may not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;.</source>
        <translation>Имя копии не может содержать «/», «\» или «..».</translation>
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
        <source>Current item will be moved to category &apos;</source>
        <translation>Текущий элемент будет перенесён в категорию «</translation>
    </message>
    <message>
        <source>Parameters relocatable element that do not correspond to this category will be deleted.</source>
        <translation>Параметры переносимого элемента, которых нет у этой категории, будут удалены.</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Сохранить изменения?</translation>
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
        <source>The copy &apos;%1&apos; is incomplete.</source>
        <translation>Копия «%1» неполная.</translation>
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
        <source>Hide/show</source>
        <translation>Скрыть/показать</translation>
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
</context>
<context>
    <name>ErrorHandler</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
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
        <source>Warning!
File: &apos;</source>
        <translation>Внимание!
Файл «</translation>
    </message>
    <message>
        <source>&apos; exist in directory &apos;</source>
        <translation>» уже есть в папке «</translation>
    </message>
    <message>
        <source>
Rename file?</source>
        <translation>
Переименовать файл?</translation>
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
        <source>A file of that name exists already and is not replaced.</source>
        <translation>Файл с таким именем уже существует и не будет заменён.</translation>
    </message>
    <message>
        <source>Cannot copy the file &apos;%1&apos; to &apos;%2&apos;.</source>
        <translation>Не удаётся скопировать файл «%1» в «%2».</translation>
    </message>
</context>
<context>
    <name>FilterEdit</name>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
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
        <source>Selected items will be moved to category &apos;</source>
        <translation>Выделенные элементы будут перенесены в категорию «</translation>
    </message>
    <message>
        <source>Parameters relocatable elements that do not correspond to this category will be deleted.</source>
        <translation>Параметры переносимых элементов, которых нет у этой категории, будут удалены.</translation>
    </message>
    <message>
        <source>Continue?</source>
        <translation>Продолжить?</translation>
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
        <source>Selected items will be moved to section &apos;</source>
        <translation>Выделенные элементы будут перенесены в раздел «</translation>
    </message>
    <message>
        <source>Error deleting location: </source>
        <translation>Ошибка удаления места хранения: </translation>
    </message>
    <message>
        <source>Location contains elements!</source>
        <translation>В месте хранения есть элементы!</translation>
    </message>
    <message>
        <source>Error deleting category: </source>
        <translation>Ошибка удаления категории: </translation>
    </message>
    <message>
        <source>Category contains elements!</source>
        <translation>В категории есть элементы!</translation>
    </message>
    <message>
        <source>Value is not found.</source>
        <translation>Ничего не найдено.</translation>
    </message>
    <message>
        <source>The connection to the database was lost. The program will now close.</source>
        <translation>Соединение с базой данных потеряно. Программа будет закрыта.</translation>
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
    <name>TableView_Master</name>
    <message>
        <source>N</source>
        <translation>№</translation>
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
        <source>These entries of &quot;%1&quot; have a missing parent or a loop of parents and are shown at the top level:
%2</source>
        <translation>У этих записей «%1» нет родителя или родители замкнуты в цикл; они показаны на верхнем уровне:
%2</translation>
    </message>
    <message>
        <source>Selected section will be moved to &apos;</source>
        <translation>Выделенный раздел будет перенесён в «</translation>
    </message>
    <message>
        <source>Root section</source>
        <translation>Корневой раздел</translation>
    </message>
    <message>
        <source>Continue?</source>
        <translation>Продолжить?</translation>
    </message>
    <message>
        <source>Select image</source>
        <translation>Выбор изображения</translation>
    </message>
    <message>
        <source>Images </source>
        <translation>Изображения </translation>
    </message>
</context>
</TS>
