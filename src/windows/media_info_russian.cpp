/*
 * Returns the Russian translation table that MediaInfo's "Language" option takes, as one QString
 * built from a UTF-8 raw literal. The function keeps no state, and each call builds a fresh
 * QString from the same static text.
 */
#include "windows/media_info_russian.h"

// The lines run from the stream kinds through the field names and values to the units. A unit line
// starts with a space that is part of its name, as in " KiB; КиБ", so the raw literal keeps that
// space exactly as written.
QString MediaInfoRussianTable()
{
    // Our own table: the library's packages here carry no translation of their own.
    static const char* const kTable = R"(General;Общее
Video;Видео
Audio;Аудио
Text;Текст
Other;Другое
Image;Изображение
Menu;Меню
CompleteName;Полное имя
Format;Формат
Format/Info;Формат/Информация
Format_Version;Версия формата
Format_Profile;Профиль формата
Format_Settings;Параметры формата
Format_Settings_CABAC;Параметры формата, CABAC
Format_Settings_RefFrames;Параметры формата, опорные кадры
Format_Settings_Mode;Параметры формата, режим
FileSize;Размер файла
Duration;Продолжительность
OverallBitRate_Mode;Режим общего битрейта
OverallBitRate;Общий битрейт
BitRate_Mode;Режим битрейта
BitRate;Битрейт
BitRate_Maximum;Максимальный битрейт
BitRate_Nominal;Номинальный битрейт
Channel(s);Каналы
ChannelLayout;Расположение каналов
ChannelPositions;Позиции каналов
SamplingRate;Частота дискретизации
SamplesPerFrame;Отсчётов на кадр
BitDepth;Битовая глубина
Compression_Mode;Метод сжатия
StreamSize;Размер потока
Encoded_Application;Программа кодирования
Encoded_Library;Библиотека кодирования
Encoded_Library_Settings;Настройки библиотеки кодирования
Encoded_Date;Дата кодирования
Tagged_Date;Дата пометки
Recorded_Date;Дата записи
Width;Ширина
Height;Высота
DisplayAspectRatio;Соотношение сторон
PixelAspectRatio;Соотношение сторон пикселя
FrameRate_Mode;Режим частоты кадров
FrameRate;Частота кадров
FrameCount;Число кадров
ColorSpace;Цветовое пространство
ChromaSubsampling;Субдискретизация насыщенности
ScanType;Тип развёртки
Bits-(Pixel*Frame);Бит/(пиксель*кадр)
CodecID;Идентификатор кодека
CodecID/Info;Идентификатор кодека/Информация
ID;Идентификатор
UniqueID;Уникальный идентификатор
Language;Язык
Title;Заголовок
Default;По умолчанию
Forced;Принудительно
Album;Альбом
Album/Performer;Альбом/Исполнитель
Performer;Исполнитель
Track;Название трека
Track/Position;Номер трека
Genre;Жанр
Comment;Комментарий
Copyright;Авторские права
Writing_Library;Библиотека записи
ErrorDetectionType;Тип обнаружения ошибок
MD5_Unencoded;MD5 несжатого содержимого
Delay;Задержка
Video_Delay;Задержка видео
colour_range;Цветовой диапазон
colour_primaries;Основные цвета
transfer_characteristics;Характеристики передачи
matrix_coefficients;Коэффициенты матрицы
Yes;Да
No;Нет
Variable;Переменный
Constant;Постоянный
Lossy;С потерями
Lossless;Без потерь
Progressive;Прогрессивная
Interlaced;Чересстрочная
Limited;Ограниченный
Full;Полный
s;с
ms;мс
min;мин
h;ч
 Bytes; байт
 KiB; КиБ
 MiB; МиБ
 GiB; ГиБ
 Kbps; кбит/с
 Mbps; Мбит/с
 KHz; кГц
)";
    // The literal's bytes are UTF-8 Cyrillic, so fromUtf8 is needed to read them; a Latin-1
    // conversion would garble every translation. The text ends with a newline, so the last unit
    // line is terminated like the others.
    return QString::fromUtf8(kTable);
}
