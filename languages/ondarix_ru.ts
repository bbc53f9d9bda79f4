<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>NamedText</name>
    <message>
        <source>Angle</source>
        <comment>SAngle</comment>
        <translation>Ракурс</translation>
    </message>
    <message>
        <source>Bookmark not found</source>
        <comment>SBookmarkNotFound</comment>
        <translation>Закладка не найдена</translation>
    </message>
    <message>
        <source>Boost Off</source>
        <comment>SBoostOff</comment>
        <translation>Усиление выкл.</translation>
    </message>
    <message>
        <source>Boost On</source>
        <comment>SBoostOn</comment>
        <translation>Усиление вкл.</translation>
    </message>
    <message>
        <source>Buffering...</source>
        <comment>SBuffering</comment>
        <translation>Буферизация...</translation>
    </message>
    <message>
        <source>Change URL</source>
        <comment>SChangeUrl</comment>
        <translation>Изменить URL</translation>
    </message>
    <message>
        <source>Chapter</source>
        <comment>SChapter</comment>
        <translation>Глава</translation>
    </message>
    <message>
        <source>Check sound devices or folder for recording.</source>
        <comment>SCheckSoundDevice</comment>
        <translation>Проверьте звуковые устройства или папку для записи.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <comment>SConnecting</comment>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Could not connect to update server</source>
        <comment>SCouldNotConnectToUpdateServer</comment>
        <translation>Не удалось подключиться к серверу обновлений</translation>
    </message>
    <message>
        <source>Delete this Artwork permanently?</source>
        <comment>SDeleteCoverArt</comment>
        <translation>Удалить эту обложку навсегда?</translation>
    </message>
    <message>
        <source>Media Filters</source>
        <comment>SDirectShowFilters</comment>
        <translation>Медиафильтры</translation>
    </message>
    <message>
        <source>Download playlist from the specified URL?</source>
        <comment>SDownloadPlaylist</comment>
        <translation>Загрузить плейлист по указанному URL?</translation>
    </message>
    <message>
        <source>The disc cannot be played because the disc is not authored to be played in the decoder's region</source>
        <comment>SDVDErrorIncompatibleDiscAndDecoderRegions</comment>
        <translation>Диск не может быть воспроизведён: он не предназначен для региона декодера</translation>
    </message>
    <message>
        <source>No discs can be played because the system region does not match the decoder region</source>
        <comment>SDVDErrorIncompatibleSystemAndDecoderRegions</comment>
        <translation>Диски не могут быть воспроизведены: регион системы не совпадает с регионом декодера</translation>
    </message>
    <message>
        <source>The disc cannot be played because it is not authored to play in the system region</source>
        <comment>SDVDErrorInvalidDiscRegion</comment>
        <translation>Диск не может быть воспроизведён: он не предназначен для региона системы</translation>
    </message>
    <message>
        <source>DVD-Video disc is authored incorrectly for specification version 1.x</source>
        <comment>SDVDErrorInvalidDVD1_0Disc</comment>
        <translation>Диск DVD-Video записан с ошибками для спецификации версии 1.x</translation>
    </message>
    <message>
        <source>Player parental level is lower than the lowest parental level available in the DVD content</source>
        <comment>SDVDErrorLowParentalLevel</comment>
        <translation>Уровень родительского контроля плеера ниже самого низкого уровня, доступного на диске</translation>
    </message>
    <message>
        <source>DVD content is authored incorrectly</source>
        <comment>SDVDErrorUnexpected</comment>
        <translation>Содержимое DVD записано с ошибками</translation>
    </message>
    <message>
        <source>No DVD volume is specified or isn't found</source>
        <comment>SDvdVolUnknown</comment>
        <translation>Том DVD не указан или не найден</translation>
    </message>
    <message>
        <source>A decoder would not support the current format</source>
        <comment>SDVDWarningFormatNotSupported</comment>
        <translation>Декодер может не поддерживать текущий формат</translation>
    </message>
    <message>
        <source>The internal DVD navigation command processor attempted to process an illegal command</source>
        <comment>SDVDWarningIllegalNavCommand</comment>
        <translation>Внутренний обработчик навигации DVD попытался выполнить недопустимую команду</translation>
    </message>
    <message>
        <source>DVD-Video disc is authored incorrectly. Playback can continue, but unexpected behavior might occur</source>
        <comment>SDVDWarningInvalidDVD1_0Disc</comment>
        <translation>Диск DVD-Video записан с ошибками. Воспроизведение возможно, но поведение может быть непредсказуемым</translation>
    </message>
    <message>
        <source>The equalizer presets file is damaged</source>
        <comment>SEqPresetsDamaged</comment>
        <translation>Файл пресетов эквалайзера повреждён</translation>
    </message>
    <message>
        <source>The equalizer presets cannot be saved</source>
        <comment>SEqPresetsNotSaved</comment>
        <translation>Не удаётся сохранить пресеты эквалайзера</translation>
    </message>
    <message>
        <source>Replace it with the default presets? A copy of the damaged file is kept beside it.</source>
        <comment>SEqPresetsReplace</comment>
        <translation>Заменить его пресетами по умолчанию? Копия повреждённого файла сохранится рядом с ним.</translation>
    </message>
    <message>
        <source>Error while loading MediaInfo.dll</source>
        <comment>SErrorMI</comment>
        <translation>Ошибка загрузки MediaInfo</translation>
    </message>
    <message>
        <source>File closed by network server</source>
        <comment>SFileClosedNET</comment>
        <translation>Файл закрыт сетевым сервером</translation>
    </message>
    <message>
        <source>File not found</source>
        <comment>SFileNotFound</comment>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>The file cannot be read</source>
        <comment>SFileNotReadable</comment>
        <translation>Не удаётся прочитать файл</translation>
    </message>
    <message>
        <source>The sound server is not available</source>
        <comment>SNoSoundOutput</comment>
        <translation>Звуковой сервер недоступен</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <comment>SHotkeys</comment>
        <translation>Горячие клавиши</translation>
    </message>
    <message>
        <source>Please input the name Radio Station</source>
        <comment>SInputRadioName</comment>
        <translation>Введите название радиостанции</translation>
    </message>
    <message>
        <source>Invalid content</source>
        <comment>SInvalidContent</comment>
        <translation>Недопустимое содержимое</translation>
    </message>
    <message>
        <source>Main Info</source>
        <comment>SMainInfo</comment>
        <translation>Основная информация</translation>
    </message>
    <message>
        <source>Can't save metadata</source>
        <comment>SMetadataError</comment>
        <translation>Не удалось сохранить метаданные</translation>
    </message>
    <message>
        <source>Can't save the picture</source>
        <comment>SPictureNotSaved</comment>
        <translation>Не удалось сохранить изображение</translation>
    </message>
    <message>
        <source>File Information not available</source>
        <comment>SMIOpenError1</comment>
        <translation>Информация о файле недоступна</translation>
    </message>
    <message>
        <source>Internal error MediaInfo.dll</source>
        <comment>SMIOpenError2</comment>
        <translation>Внутренняя ошибка MediaInfo</translation>
    </message>
    <message>
        <source>Cannot mount the disc</source>
        <comment>SMountFailed</comment>
        <translation>Не удалось подключить диск</translation>
    </message>
    <message>
        <source>The video decoder doesn't produce line 21 (closed captioning) data</source>
        <comment>SNoLine21In</comment>
        <translation>Видеодекодер не выдаёт данные строки 21 (скрытые субтитры)</translation>
    </message>
    <message>
        <source>The video decoder can't be shown as closed captioning on video due to a problem with graph building</source>
        <comment>SNoLine21Out</comment>
        <translation>Скрытые субтитры видеодекодера не могут быть показаны из-за ошибки построения графа</translation>
    </message>
    <message>
        <source>Unable to connect to the remote server</source>
        <comment>SNoNet</comment>
        <translation>Не удалось подключиться к удалённому серверу</translation>
    </message>
    <message>
        <source>File not found or network server is not available</source>
        <comment>SNotAvailable</comment>
        <translation>Файл не найден или сетевой сервер недоступен</translation>
    </message>
    <message>
        <source>MediaInfo.dll not found</source>
        <comment>SNotFoundMI</comment>
        <translation>MediaInfo не найдена</translation>
    </message>
    <message>
        <source>Url is not a valid URL</source>
        <comment>SNotUrl</comment>
        <translation>Недопустимый URL</translation>
    </message>
    <message>
        <source>Overwrite this preset?</source>
        <comment>SOverwritePreset</comment>
        <translation>Перезаписать этот пресет?</translation>
    </message>
    <message>
        <source>Capture</source>
        <comment>SPageCapture</comment>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Filters</source>
        <comment>SPageFilters</comment>
        <translation>Фильтры</translation>
    </message>
    <message>
        <source>General</source>
        <comment>SPageGeneral</comment>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Preferences</source>
        <comment>SPageMisc</comment>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Internet Radio</source>
        <comment>SPageNetwork</comment>
        <translation>Интернет-радио</translation>
    </message>
    <message>
        <source>Playback</source>
        <comment>SPagePlayback</comment>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Plugins</source>
        <comment>SPagePlugins</comment>
        <translation>Плагины</translation>
    </message>
    <message>
        <source>Select the path for the DVD</source>
        <comment>SPathDVD</comment>
        <translation>Выберите папку DVD</translation>
    </message>
    <message>
        <source>Select folder</source>
        <comment>SPathFolder</comment>
        <translation>Выберите папку</translation>
    </message>
    <message>
        <source>Select the folder for recording</source>
        <comment>SPathInetRec</comment>
        <translation>Выберите папку для записи радио</translation>
    </message>
    <message>
        <source>Select the folder for recording</source>
        <comment>SPathRec</comment>
        <translation>Выберите папку для записи</translation>
    </message>
    <message>
        <source>Select the folder for the snapshots</source>
        <comment>SPathSnapshots</comment>
        <translation>Выберите папку для снимков</translation>
    </message>
    <message>
        <source>Player</source>
        <comment>SPlayer</comment>
        <translation>Плеер</translation>
    </message>
    <message>
        <source>Preset</source>
        <comment>SPreset</comment>
        <translation>Пресет</translation>
    </message>
    <message>
        <source>Name</source>
        <comment>SRadioName</comment>
        <translation>Название</translation>
    </message>
    <message>
        <source>The URL already exists in the list</source>
        <comment>SRadioNameExists</comment>
        <translation>Этот URL уже есть в списке</translation>
    </message>
    <message>
        <source>Reconnect?</source>
        <comment>SReconnect</comment>
        <translation>Переподключиться?</translation>
    </message>
    <message>
        <source>The disk is full. The recording has stopped; what was recorded until now is kept.</source>
        <comment>SRecordDiskFull</comment>
        <translation>Диск заполнен. Запись остановлена; записанное до этого момента сохранено.</translation>
    </message>
    <message>
        <source>Recording is not possible</source>
        <comment>SRecordNotPossible</comment>
        <translation>Запись невозможна</translation>
    </message>
    <message>
        <source>Reinstall the program</source>
        <comment>SReinstall</comment>
        <translation>Переустановите программу</translation>
    </message>
    <message>
        <source>Rename</source>
        <comment>SRename</comment>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Cannot render the DVD</source>
        <comment>SRenderDVDFailed</comment>
        <translation>Не удалось воспроизвести DVD</translation>
    </message>
    <message>
        <source>Cannot render the file</source>
        <comment>SRenderFailed</comment>
        <translation>Не удалось воспроизвести файл</translation>
    </message>
    <message>
        <source>Cannot render the URL</source>
        <comment>SRenderURLFailed</comment>
        <translation>Не удалось воспроизвести URL</translation>
    </message>
    <message>
        <source>Repeat File</source>
        <comment>SRepeatFile</comment>
        <translation>Повтор файла</translation>
    </message>
    <message>
        <source>Repeat Off</source>
        <comment>SRepeatOff</comment>
        <translation>Повтор выкл.</translation>
    </message>
    <message>
        <source>Repeat Playlist</source>
        <comment>SRepeatPlaylist</comment>
        <translation>Повтор плейлиста</translation>
    </message>
    <message>
        <source>Restore default properties LAV Audio Decoder?</source>
        <comment>SRestoreLAVAudio</comment>
        <translation>Восстановить настройки аудиодекодера LAV по умолчанию?</translation>
    </message>
    <message>
        <source>Restore default properties LAV Splitter Source?</source>
        <comment>SRestoreLAVSplitter</comment>
        <translation>Восстановить настройки LAV Splitter Source по умолчанию?</translation>
    </message>
    <message>
        <source>Restore default properties LAV Video Decoder?</source>
        <comment>SRestoreLAVVideo</comment>
        <translation>Восстановить настройки видеодекодера LAV по умолчанию?</translation>
    </message>
    <message>
        <source>This operation will restore the preset list to default! Continue?</source>
        <comment>SRestorePreset</comment>
        <translation>Список пресетов будет восстановлен по умолчанию! Продолжить?</translation>
    </message>
    <message>
        <source>SoundFont not found or invalid.</source>
        <comment>SSoundFontNotFound</comment>
        <translation>SoundFont не найден или повреждён.</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <comment>SStartRecord</comment>
        <translation>Начать запись</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <comment>SStopRecord</comment>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Successfully</source>
        <comment>SSuccessfully</comment>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>The table was successfully saved</source>
        <comment>SSuccessfullySaved</comment>
        <translation>Таблица успешно сохранена</translation>
    </message>
    <message>
        <source>Timeout Expired</source>
        <comment>STimeout</comment>
        <translation>Время ожидания истекло</translation>
    </message>
    <message>
        <source>Title</source>
        <comment>STitle</comment>
        <translation>Название</translation>
    </message>
    <message>
        <source>Update failed</source>
        <comment>SUpdateFailed</comment>
        <translation>Ошибка обновления</translation>
    </message>
    <message>
        <source>After the download is complete, the program will automatically shut down.Then will begin the process of installing a latest version of the product.</source>
        <comment>SUpdateInfo</comment>
        <translation>После завершения загрузки программа автоматически закроется. Затем начнётся установка последней версии.</translation>
    </message>
    <message>
        <source>URL</source>
        <comment>SUrlName</comment>
        <translation>URL</translation>
    </message>
    <message>
        <source>Please, wait for the request to complete.</source>
        <comment>SWaitRequest</comment>
        <translation>Пожалуйста, дождитесь завершения запроса.</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Please select an option on the left.</source>
        <translation>Пожалуйста, выберите параметр слева.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>Скины</translation>
    </message>
    <message>
        <source>Skin Name</source>
        <translation>Название скина</translation>
    </message>
    <message>
        <source>Localization</source>
        <translation>Локализация</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Associations /total 127/</source>
        <translation>Ассоциации /всего 127/</translation>
    </message>
    <message>
        <source>Choose which file types will open
Ondarix by default</source>
        <translation>Выберите типы файлов, которые будет
открывать Ondarix по умолчанию</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>Настройки открытия</translation>
    </message>
    <message>
        <source>Auto-load external audio files</source>
        <translation>Автозагрузка внешних аудиофайлов</translation>
    </message>
    <message>
        <source>The files must have the same name</source>
        <translation>Файлы должны иметь одинаковое имя</translation>
    </message>
    <message>
        <source>Auto-load embedded subtitles</source>
        <translation>Автозагрузка встроенных субтитров</translation>
    </message>
    <message>
        <source>Clear the check box if high CPU usage</source>
        <translation>Снимите флажок при высокой загрузке процессора</translation>
    </message>
    <message>
        <source>Auto-load external subtitles</source>
        <translation>Автозагрузка внешних субтитров</translation>
    </message>
    <message>
        <source>The subtitle file must have the same name as the video file.
Supported types: idx, smi, sub, srt, psb, ssa, ass, usf, ssf</source>
        <translation>Файл субтитров должен иметь то же имя, что и видеофайл.
Поддерживаемые типы: idx, smi, sub, srt, psb, ssa, ass, usf, ssf</translation>
    </message>
    <message>
        <source>Play files in the folder</source>
        <translation>Воспроизводить файлы в папке</translation>
    </message>
    <message>
        <source>Play files in the current folder after playback the last item in playlist</source>
        <translation>Воспроизводить файлы текущей папки после последнего элемента плейлиста</translation>
    </message>
    <message>
        <source>Gapless playback of audio files</source>
        <translation>Воспроизведение аудиофайлов без пауз</translation>
    </message>
    <message>
        <source>The next audio file begins with the last sample of the current one, without a pause</source>
        <translation>Следующий аудиофайл начинается сразу после последнего сэмпла текущего, без паузы</translation>
    </message>
    <message>
        <source>Start playback when dragging files</source>
        <translation>Начинать воспроизведение при перетаскивании файлов</translation>
    </message>
    <message>
        <source>Start playback when dragging files to the main window of the player</source>
        <translation>Начинать воспроизведение при перетаскивании файлов в главное окно плеера</translation>
    </message>
    <message>
        <source>Jump Distance (msec)</source>
        <translation>Шаг перехода (мс)</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Фильтры</translation>
    </message>
    <message>
        <source>Source Filter</source>
        <translation>Фильтр-источник</translation>
    </message>
    <message>
        <source>Video Decoder</source>
        <translation>Видеодекодер</translation>
    </message>
    <message>
        <source>Audio Decoder</source>
        <translation>Аудиодекодер</translation>
    </message>
    <message>
        <source>Show LAV Splitter Source property pages</source>
        <translation>Показать свойства LAV Splitter Source</translation>
    </message>
    <message>
        <source>Show LAV Video Decoder property pages</source>
        <translation>Показать свойства LAV Video Decoder</translation>
    </message>
    <message>
        <source>Show LAV Audio Decoder property pages</source>
        <translation>Показать свойства LAV Audio Decoder</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>Восстановить значения по умолчанию</translation>
    </message>
    <message>
        <source>SoundFont (*.sf2)</source>
        <translation>SoundFont (*.sf2)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>Recording "What U Hear"</source>
        <translation>Запись "What U Hear"</translation>
    </message>
    <message>
        <source>Synchronous recording from sound device</source>
        <translation>Синхронная запись со звукового устройства</translation>
    </message>
    <message>
        <source>Recording from sound device</source>
        <translation>Запись со звукового устройства</translation>
    </message>
    <message>
        <source>Configure recording devices...</source>
        <translation>Настроить устройства записи...</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок кадра</translation>
    </message>
    <message>
        <source>File Type</source>
        <translation>Тип файла</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Соединение</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Тайм-аут</translation>
    </message>
    <message>
        <source>msec</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>Proxy Server</source>
        <translation>Прокси-сервер</translation>
    </message>
    <message>
        <source>Change system proxy settings...</source>
        <translation>Изменить системные настройки прокси...</translation>
    </message>
    <message>
        <source>Split recordings by tracks</source>
        <translation>Разделять записи по трекам</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Мышь</translation>
    </message>
    <message>
        <source>Left button click - Play/Pause</source>
        <translation>Щелчок левой кнопкой - Воспроизведение/Пауза</translation>
    </message>
    <message>
        <source>Left button double click - Full Screen</source>
        <translation>Двойной щелчок левой кнопкой - Полный экран</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Прочее</translation>
    </message>
    <message>
        <source>Disable "Open Disc" menu</source>
        <translation>Отключить меню "Открыть диск"</translation>
    </message>
    <message>
        <source>Process priority above normal</source>
        <translation>Приоритет процесса выше обычного</translation>
    </message>
    <message>
        <source>Keep history of recently opened files</source>
        <translation>Хранить историю недавно открытых файлов</translation>
    </message>
    <message>
        <source>Disable marquee</source>
        <translation>Отключить бегущую строку</translation>
    </message>
    <message>
        <source>System Default</source>
        <translation>Системный по умолчанию</translation>
    </message>
    <message>
        <source>WAV PCM</source>
        <translation>WAV PCM</translation>
    </message>
    <message>
        <source>MP3: 32 kbit/s</source>
        <translation>MP3: 32 кбит/с</translation>
    </message>
    <message>
        <source>MP3: 64 kbit/s</source>
        <translation>MP3: 64 кбит/с</translation>
    </message>
    <message>
        <source>MP3: 96 kbit/s</source>
        <translation>MP3: 96 кбит/с</translation>
    </message>
    <message>
        <source>MP3: 128 kbit/s</source>
        <translation>MP3: 128 кбит/с</translation>
    </message>
    <message>
        <source>MP3: 160 kbit/s</source>
        <translation>MP3: 160 кбит/с</translation>
    </message>
    <message>
        <source>MP3: 192 kbit/s</source>
        <translation>MP3: 192 кбит/с</translation>
    </message>
    <message>
        <source>MP3: 256 kbit/s</source>
        <translation>MP3: 256 кбит/с</translation>
    </message>
    <message>
        <source>MP3: 320 kbit/s</source>
        <translation>MP3: 320 кбит/с</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap (*.bmp)</source>
        <translation>BMP - точечный рисунок Windows (*.bmp)</translation>
    </message>
    <message>
        <source>JPG - JPEG Image (*.jpg)</source>
        <translation>JPG - изображение JPEG (*.jpg)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics (*.png)</source>
        <translation>PNG - переносимая сетевая графика (*.png)</translation>
    </message>
    <message>
        <source>As-Is (direct stream recording)</source>
        <translation>Как есть (прямая запись потока)</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Hardware Decoding</source>
        <translation>Аппаратное декодирование</translation>
    </message>
    <message>
        <source>Get Main Info</source>
        <translation>Получить основную информацию</translation>
    </message>
    <message>
        <source>Save as HTML Document</source>
        <translation>Сохранить как HTML-документ</translation>
    </message>
    <message>
        <source>Get Info about Hardware Decoding</source>
        <translation>Получить сведения об аппаратном декодировании</translation>
    </message>
    <message>
        <source>Get Info about Media Filters</source>
        <translation>Получить сведения о медиафильтрах</translation>
    </message>
    <message>
        <source>Save table as HTML Document</source>
        <translation>Сохранить таблицу как HTML-документ</translation>
    </message>
    <message>
        <source>The system refused to raise the priority: it needs the CAP_SYS_NICE privilege or a higher nice limit.</source>
        <translation>Система отказала в повышении приоритета: нужна привилегия CAP_SYS_NICE или более высокий предел nice.</translation>
    </message>
    <message>
        <source>Install xdg-utils to choose the default programs for file types.</source>
        <translation>Установите xdg-utils, чтобы выбирать программы по умолчанию для типов файлов.</translation>
    </message>
    <message>
        <source>Associations</source>
        <translation>Ассоциации</translation>
    </message>
    <message>
        <source>Ondarix will open these %1 file types by default:
%2</source>
        <translation>Ondarix будет открывать по умолчанию эти типы файлов (%1):
%2</translation>
    </message>
    <message>
        <source>%1 of %2 file types now open with Ondarix.</source>
        <translation>Теперь Ondarix открывает %1 из %2 типов файлов.</translation>
    </message>
    <message>
        <source>Not changed: %1</source>
        <translation>Не изменены: %1</translation>
    </message>
    <message>
        <source>No settings are stored; the defaults apply.</source>
        <translation>Настройки не сохранены; действуют значения по умолчанию.</translation>
    </message>
    <message>
        <source>The settings cannot be saved</source>
        <translation>Не удаётся сохранить настройки</translation>
    </message>
    <message>
        <source>Install pavucontrol (PulseAudio Volume Control) to configure the recording devices.</source>
        <translation>Установите pavucontrol (PulseAudio Volume Control), чтобы настроить устройства записи.</translation>
    </message>
    <message>
        <source>No sound settings tool is installed</source>
        <translation>Не установлена программа настройки звука</translation>
    </message>
    <message>
        <source>Install the network settings of your desktop (gnome-control-center or KDE's systemsettings) to change the proxy.</source>
        <translation>Установите сетевые настройки рабочего стола (gnome-control-center или systemsettings из KDE), чтобы изменить прокси.</translation>
    </message>
    <message>
        <source>No network settings tool is installed</source>
        <translation>Не установлена программа сетевых настроек</translation>
    </message>
    <message>
        <source>no hardware decoder</source>
        <translation>нет аппаратного декодера</translation>
    </message>
    <message>
        <source>The table cannot be saved</source>
        <translation>Не удаётся сохранить таблицу</translation>
    </message>
</context>
<context>
    <name>TReportList</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Идентификатор</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Object Name</source>
        <translation>Имя объекта</translation>
    </message>
    <message>
        <source>Factory</source>
        <translation>Фабрика</translation>
    </message>
    <message>
        <source>Merit</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>Driver File</source>
        <translation>Файл драйвера</translation>
    </message>
    <message>
        <source>File Version</source>
        <translation>Версия файла</translation>
    </message>
</context>
<context>
    <name>TPlaylistForm</name>
    <message>
        <source>Playlist</source>
        <translation>Плейлист</translation>
    </message>
    <message>
        <source>The playlist could not be saved as %1: %2</source>
        <translation>Не удалось сохранить плейлист как %1: %2</translation>
    </message>
    <message>
        <source>The playlist could not be saved: %1</source>
        <translation>Не удалось сохранить плейлист: %1</translation>
    </message>
    <message>
        <source>Playlist (*.pls *.m3u *.m3u8)</source>
        <translation>Плейлист (*.pls *.m3u *.m3u8)</translation>
    </message>
    <message>
        <source>Playlist (*.pls)</source>
        <translation>Плейлист (*.pls)</translation>
    </message>
    <message>
        <source>Playlist (*.m3u)</source>
        <translation>Плейлист (*.m3u)</translation>
    </message>
</context>
<context>
    <name>TPlaylistCommands</name>
    <message>
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Remove all except selected file</source>
        <translation>Удалить все, кроме выбранного файла</translation>
    </message>
    <message>
        <source>Clear Playlist</source>
        <translation>Очистить плейлист</translation>
    </message>
    <message>
        <source>Refresh Playlist</source>
        <translation>Обновить плейлист</translation>
    </message>
    <message>
        <source>Add File(s)...</source>
        <translation>Добавить файл(ы)...</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Добавить папку...</translation>
    </message>
    <message>
        <source>Open Playlist</source>
        <translation>Открыть плейлист</translation>
    </message>
    <message>
        <source>Save Playlist As...</source>
        <translation>Сохранить плейлист как...</translation>
    </message>
    <message>
        <source>Save Playlist Automatically</source>
        <translation>Сохранять плейлист автоматически</translation>
    </message>
    <message>
        <source>Get Playback Time</source>
        <translation>Получить время воспроизведения</translation>
    </message>
    <message>
        <source>File Metadata</source>
        <translation>Метаданные файла</translation>
    </message>
    <message>
        <source>File Location</source>
        <translation>Расположение файла</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Информация о файле</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>TBookForm</name>
    <message>
        <source>Bookmarks</source>
        <translation>Закладки</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>DVD</source>
        <translation>DVD</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Путь</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Метка</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Open Bookmark</source>
        <translation>Открыть закладку</translation>
    </message>
    <message>
        <source>Delete Bookmark</source>
        <translation>Удалить закладку</translation>
    </message>
    <message>
        <source>Rename Bookmark</source>
        <translation>Переименовать закладку</translation>
    </message>
    <message>
        <source>Cannot save the bookmarks</source>
        <translation>Не удалось сохранить закладки</translation>
    </message>
    <message>
        <source>The saved DVD position of this bookmark is damaged: %1</source>
        <translation>Сохранённая позиция DVD этой закладки повреждена: %1</translation>
    </message>
</context>
<context>
    <name>TUrlForm</name>
    <message>
        <source>Internet Radio Catalog</source>
        <translation>Каталог интернет-радио</translation>
    </message>
    <message>
        <source>Enter the address of a station and press Add URL, or choose a station from the list and press Open URL.
Examples: http://example.com:8000/live, http://example.com/radio.mp3, http://example.com/list.pls
Load Playlist only loads a playlist from the internet.
Supported formats of playlist: .m3u, .pls, .asx, .xspf.</source>
        <translation>Введите адрес станции и нажмите «Добавить URL» или выберите станцию в списке и нажмите «Открыть URL».
Примеры: http://example.com:8000/live, http://example.com/radio.mp3, http://example.com/list.pls
«Загрузить плейлист» только загружает плейлист из интернета.
Поддерживаемые форматы плейлистов: .m3u, .pls, .asx, .xspf.</translation>
    </message>
    <message>
        <source>Add URL</source>
        <translation>Добавить URL</translation>
    </message>
    <message>
        <source>Load Playlist</source>
        <translation>Загрузить плейлист</translation>
    </message>
    <message>
        <source>Continue searching (F3)</source>
        <translation>Продолжить поиск (F3)</translation>
    </message>
    <message>
        <source>Open Playlist</source>
        <translation>Открыть плейлист</translation>
    </message>
    <message>
        <source>Save Playlist</source>
        <translation>Сохранить плейлист</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Rem Dublicates</source>
        <translation>Удалить дубли</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Open URL</source>
        <translation>Открыть URL</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Change URL</source>
        <translation>Изменить URL</translation>
    </message>
    <message>
        <source>Remove Dublicates</source>
        <translation>Удалить дубликаты</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>The playlist is larger than %1 MB and was not loaded.</source>
        <translation>Плейлист больше %1 МБ и не был загружен.</translation>
    </message>
    <message>
        <source>The station list could not be read</source>
        <translation>Не удалось прочитать список станций</translation>
    </message>
    <message>
        <source>
It is kept as it is; changes are not saved.</source>
        <translation>
Он сохранён без изменений; изменения не записываются.</translation>
    </message>
</context>
<context>
    <name>TPropForm</name>
    <message>
        <source>File Information</source>
        <translation>Информация о файле</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Cannot save the file information</source>
        <translation>Не удалось сохранить информацию о файле</translation>
    </message>
    <message>
        <source>Text Document (*.txt)</source>
        <translation>Текстовый документ (*.txt)</translation>
    </message>
</context>
<context>
    <name>TProcAmpForm</name>
    <message>
        <source>Color Control</source>
        <translation>Настройка цвета</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контрастность</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Оттенок</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
</context>
<context>
    <name>TOpenUrlForm</name>
    <message>
        <source>Open URL</source>
        <translation>Открыть URL</translation>
    </message>
    <message>
        <source>Enter the address of a stream or a playlist, for example http://example.com:8000/live or http://example.com/radio.m3u</source>
        <translation>Введите адрес потока или плейлиста, например http://example.com:8000/live или http://example.com/radio.m3u</translation>
    </message>
    <message>
        <source>Add to Internet Radio Catalog</source>
        <translation>Добавить в каталог интернет-радио</translation>
    </message>
    <message>
        <source>Clear URL history</source>
        <translation>Очистить историю URL</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TEqForm</name>
    <message>
        <source>Equalizer</source>
        <translation>Эквалайзер</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Пресет</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>This program is freeware.</source>
        <translation>Это бесплатная программа.</translation>
    </message>
    <message>
        <source>Questions, ideas and bug reports:</source>
        <translation>Вопросы, идеи и сообщения об ошибках:</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Лицензия</translation>
    </message>
    <message>
        <source>Changelog</source>
        <translation>История изменений</translation>
    </message>
    <message>
        <source>Thank you for using our product.</source>
        <translation>Спасибо, что пользуетесь нашим продуктом.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ondarix is built on these components, each under its own licence:</source>
        <translation>Ondarix построен на этих компонентах, у каждого своя лицензия:</translation>
    </message>
</context>
<context>
    <name>TUpdateForm</name>
    <message>
        <source>Update Checker</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>Press Start to start checking for available updates...</source>
        <translation>Нажмите «Начать», чтобы проверить наличие обновлений...</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начать</translation>
    </message>
    <message>
        <source>Your Version:</source>
        <translation>Ваша версия:</translation>
    </message>
    <message>
        <source>Latest Version:</source>
        <translation>Последняя версия:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>the version on the update server is not a number.</source>
        <translation>версия на сервере обновлений не является числом.</translation>
    </message>
</context>
<context>
    <name>TLocalFileDialog</name>
    <message>
        <source>Names that are not &amp;UTF-8 (double-click to open):</source>
        <translation>Имена не в &amp;UTF-8 (двойной щелчок открывает):</translation>
    </message>
</context>
<context>
    <name>TMP3TagForm</name>
    <message>
        <source>Metadata</source>
        <translation>Метаданные</translation>
    </message>
    <message>
        <source>ID3v1</source>
        <translation>ID3v1</translation>
    </message>
    <message>
        <source>ID3v2</source>
        <translation>ID3v2</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>Текст песни</translation>
    </message>
    <message>
        <source>APE</source>
        <translation>APE</translation>
    </message>
    <message>
        <source>Vorbis</source>
        <translation>Vorbis</translation>
    </message>
    <message>
        <source>FLAC</source>
        <translation>FLAC</translation>
    </message>
    <message>
        <source>MP4</source>
        <translation>MP4</translation>
    </message>
    <message>
        <source>WMA</source>
        <translation>WMA</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Трек</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Исполнитель</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Альбом</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Год</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Жанр</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <source>Disc</source>
        <translation>Диск</translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation>Исполнитель альбома</translation>
    </message>
    <message>
        <source>Composer</source>
        <translation>Композитор</translation>
    </message>
    <message>
        <source>Publisher</source>
        <translation>Издатель</translation>
    </message>
    <message>
        <source>Orig. Artists</source>
        <translation>Исходные исполнители</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Авторские права</translation>
    </message>
    <message>
        <source>Encoded by</source>
        <translation>Кодировщик</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Track Gain</source>
        <translation>Усиление трека</translation>
    </message>
    <message>
        <source>Album Gain</source>
        <translation>Усиление альбома</translation>
    </message>
    <message>
        <source>Artwork</source>
        <translation>Обложка</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Save to File...</source>
        <translation>Сохранить в файл...</translation>
    </message>
    <message>
        <source>Add from File...</source>
        <translation>Добавить из файла...</translation>
    </message>
    <message>
        <source>Copy to ID3v2</source>
        <translation>Копировать в ID3v2</translation>
    </message>
    <message>
        <source>Copy to ID3v1</source>
        <translation>Копировать в ID3v1</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Image Files</source>
        <translation>Файлы изображений</translation>
    </message>
</context>
<context>
    <name>TOndarixMainForm</name>
    <message>
        <source>Open File(s)...</source>
        <translation>Открыть файл(ы)...</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Открыть папку...</translation>
    </message>
    <message>
        <source>Open DVD...</source>
        <translation>Открыть DVD...</translation>
    </message>
    <message>
        <source>Open URL</source>
        <translation>Открыть URL</translation>
    </message>
    <message>
        <source>Internet Radio Catalog</source>
        <translation>Каталог интернет-радио</translation>
    </message>
    <message>
        <source>Close File</source>
        <translation>Закрыть файл</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок кадра</translation>
    </message>
    <message>
        <source>File Location</source>
        <translation>Расположение файла</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Информация о файле</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Плейлист</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Color Control</source>
        <translation>Настройка цвета</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Полный экран</translation>
    </message>
    <message>
        <source>Frameless Mode</source>
        <translation>Режим без рамки</translation>
    </message>
    <message>
        <source>Keep Aspect Ratio</source>
        <translation>Сохранять пропорции</translation>
    </message>
    <message>
        <source>Adjust Aspect Ratio</source>
        <translation>Подогнать пропорции</translation>
    </message>
    <message>
        <source>Always On Top</source>
        <translation>Поверх всех окон</translation>
    </message>
    <message>
        <source>Disable Auto-Scaling</source>
        <translation>Отключить автомасштабирование</translation>
    </message>
    <message>
        <source>Window Size</source>
        <translation>Размер окна</translation>
    </message>
    <message>
        <source>Pan&amp;&amp;Scan</source>
        <translation>Панорама и масштаб</translation>
    </message>
    <message>
        <source>Increase Size</source>
        <translation>Увеличить размер</translation>
    </message>
    <message>
        <source>Decrease Size</source>
        <translation>Уменьшить размер</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation>Сдвинуть вправо</translation>
    </message>
    <message>
        <source>Move Left</source>
        <translation>Сдвинуть влево</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Сдвинуть вверх</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Сдвинуть вниз</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Воспр/Пауза</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Предыдущий</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Следующий</translation>
    </message>
    <message>
        <source>Repeat File</source>
        <translation>Повтор файла</translation>
    </message>
    <message>
        <source>Repeat Playlist</source>
        <translation>Повтор плейлиста</translation>
    </message>
    <message>
        <source>Repeat Off</source>
        <translation>Повтор выключен</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Громче</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Тише</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Без звука</translation>
    </message>
    <message>
        <source>Title Menu</source>
        <translation>Меню разделов</translation>
    </message>
    <message>
        <source>Root Menu</source>
        <translation>Корневое меню</translation>
    </message>
    <message>
        <source>Subtitle Menu</source>
        <translation>Меню субтитров</translation>
    </message>
    <message>
        <source>Audio Menu</source>
        <translation>Меню звука</translation>
    </message>
    <message>
        <source>Angle Menu</source>
        <translation>Меню ракурсов</translation>
    </message>
    <message>
        <source>Chapter Menu</source>
        <translation>Меню глав</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Добавить закладку</translation>
    </message>
    <message>
        <source>Edit Bookmarks...</source>
        <translation>Редактировать закладки...</translation>
    </message>
    <message>
        <source>Boost</source>
        <translation>Усиление</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>OSD Time</source>
        <translation>Время на экране</translation>
    </message>
    <message>
        <source>AudioMixer</source>
        <translation>Аудиомикшер</translation>
    </message>
    <message>
        <source>Jump Left</source>
        <translation>Перейти назад</translation>
    </message>
    <message>
        <source>Jump Right</source>
        <translation>Перейти вперёд</translation>
    </message>
    <message>
        <source>Boss</source>
        <translation>Босс</translation>
    </message>
    <message>
        <source>Step &lt;</source>
        <translation>Кадр &lt;</translation>
    </message>
    <message>
        <source>Step &gt;</source>
        <translation>Кадр &gt;</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Эквалайзер</translation>
    </message>
    <message>
        <source>Decrease Rate</source>
        <translation>Уменьшить скорость</translation>
    </message>
    <message>
        <source>Increase Rate</source>
        <translation>Увеличить скорость</translation>
    </message>
    <message>
        <source>Reset Rate</source>
        <translation>Сбросить скорость</translation>
    </message>
    <message>
        <source>Tag Editor</source>
        <translation>Редактор тегов</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Open Disc</source>
        <translation>Открыть диск</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Закладки</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Недавние файлы</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Очистить список</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Громкость</translation>
    </message>
    <message>
        <source>DVD Control</source>
        <translation>Управление DVD</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>Разделы</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Главы</translation>
    </message>
    <message>
        <source>Audio Language</source>
        <translation>Язык звука</translation>
    </message>
    <message>
        <source>Subtitle Language</source>
        <translation>Язык субтитров</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Включены</translation>
    </message>
    <message>
        <source>Video Angle</source>
        <translation>Ракурс видео</translation>
    </message>
    <message>
        <source>Audio Control</source>
        <translation>Управление звуком</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Фильтры</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Аудио</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Субтитры</translation>
    </message>
    <message>
        <source>Editions</source>
        <translation>Редакции</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>Треки</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
</context>
<context>
    <name>TControlPanel</name>
    <message>
        <source>Position</source>
        <translation>Позиция</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Громкость</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Предыдущий</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Воспр/Пауза</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Следующий</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Без звука</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Эквалайзер</translation>
    </message>
    <message>
        <source>Color Control</source>
        <translation>Настройка цвета</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Плейлист</translation>
    </message>
    <message>
        <source>Right click to set default sound playback device</source>
        <translation>Правый щелчок — выбрать устройство воспроизведения по умолчанию</translation>
    </message>
    <message>
        <source>Right click to set default sound recording device</source>
        <translation>Правый щелчок — выбрать устройство записи по умолчанию</translation>
    </message>
</context>
<context>
    <name>TInfoPanel</name>
    <message>
        <source>File Information</source>
        <translation>Информация о файле</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Обложка</translation>
    </message>
</context>
<context>
    <name>TVideoArea</name>
    <message>
        <source>Main Menu</source>
        <translation>Главное меню</translation>
    </message>
</context>
<context>
    <name>TMarquee</name>
    <message>
        <source>You cannot enter characters which are control codes themselves!</source>
        <translation>Нельзя вводить символы, которые сами являются управляющими кодами!</translation>
    </message>
    <message>
        <source>Now playing</source>
        <translation>Сейчас играет</translation>
    </message>
</context>
<context>
    <name>TAudioMixerPage</name>
    <message>
        <source>Decoder</source>
        <translation>Декодер</translation>
    </message>
    <message>
        <source>As decoded</source>
        <translation>Как декодировано</translation>
    </message>
    <message>
        <source>Mono (mixed down)</source>
        <translation>Моно (сведение)</translation>
    </message>
    <message>
        <source>Stereo (mixed down)</source>
        <translation>Стерео (сведение)</translation>
    </message>
    <message>
        <source>&amp;Output channels</source>
        <translation>&amp;Выходные каналы</translation>
    </message>
    <message>
        <source>&amp;Normalize the mix (nothing clips)</source>
        <translation>&amp;Нормализовать сведение (без перегрузки)</translation>
    </message>
</context>
<context>
    <name>TPropertyFrame</name>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Свойства</translation>
    </message>
    <message>
        <source>&amp;Mixer</source>
        <translation>&amp;Микшер</translation>
    </message>
</context>
</TS>
