; The installer's and the uninstaller's own sentences, beside NSIS's language files for its
; pages; one block per language of po/LINGUAS (package.cmake checks that each has one), English
; first. The sentences name folders and files, not the product's texts, which stay in the
; catalogs. $0 is a folder or a file, $1 a program in it. UTF-8 with a byte-order mark, which
; makensis needs to read it as UTF-8.

LangString QuorvaneInUse ${LANG_ENGLISH} "$0\$1 is in use: Quorvane is running."
LangString QuorvaneCloseIt ${LANG_ENGLISH} "Close Quorvane, then choose Retry. Cancel leaves everything as it is."
LangString QuorvaneAtRestart ${LANG_ENGLISH} "$0 is in use and is removed when Windows restarts."
LangString QuorvaneNotReplaced ${LANG_ENGLISH} "The files in $INSTDIR could not be replaced; the earlier installation is left as it was."

LangString QuorvaneInUse ${LANG_GERMAN} "$0\$1 wird verwendet: Quorvane läuft."
LangString QuorvaneCloseIt ${LANG_GERMAN} "Schließen Sie Quorvane und wählen Sie dann „Wiederholen“. „Abbrechen“ lässt alles, wie es ist."
LangString QuorvaneAtRestart ${LANG_GERMAN} "$0 wird verwendet und beim nächsten Neustart von Windows entfernt."
LangString QuorvaneNotReplaced ${LANG_GERMAN} "Die Dateien in $INSTDIR konnten nicht ersetzt werden; die bisherige Installation bleibt unverändert."

LangString QuorvaneInUse ${LANG_SPANISH} "$0\$1 está en uso: Quorvane se está ejecutando."
LangString QuorvaneCloseIt ${LANG_SPANISH} "Cierre Quorvane y elija Reintentar. Cancelar lo deja todo como está."
LangString QuorvaneAtRestart ${LANG_SPANISH} "$0 está en uso y se eliminará cuando Windows se reinicie."
LangString QuorvaneNotReplaced ${LANG_SPANISH} "No se pudieron reemplazar los archivos de $INSTDIR; la instalación anterior queda como estaba."

LangString QuorvaneInUse ${LANG_FRENCH} "$0\$1 est en cours d'utilisation : Quorvane est ouvert."
LangString QuorvaneCloseIt ${LANG_FRENCH} "Fermez Quorvane, puis choisissez Réessayer. Annuler laisse tout en l'état."
LangString QuorvaneAtRestart ${LANG_FRENCH} "$0 est en cours d'utilisation et sera supprimé au prochain redémarrage de Windows."
LangString QuorvaneNotReplaced ${LANG_FRENCH} "Les fichiers de $INSTDIR n'ont pas pu être remplacés ; l'installation précédente reste telle quelle."

LangString QuorvaneInUse ${LANG_ITALIAN} "$0\$1 è in uso: Quorvane è in esecuzione."
LangString QuorvaneCloseIt ${LANG_ITALIAN} "Chiudere Quorvane, quindi scegliere Riprova. Annulla lascia tutto com'è."
LangString QuorvaneAtRestart ${LANG_ITALIAN} "$0 è in uso e verrà rimosso al riavvio di Windows."
LangString QuorvaneNotReplaced ${LANG_ITALIAN} "Impossibile sostituire i file in $INSTDIR; l'installazione precedente resta invariata."

LangString QuorvaneInUse ${LANG_JAPANESE} "$0\$1 は使用中です: Quorvane が実行されています。"
LangString QuorvaneCloseIt ${LANG_JAPANESE} "Quorvane を閉じてから [再試行] を選んでください。[キャンセル] を選ぶと何も変更されません。"
LangString QuorvaneAtRestart ${LANG_JAPANESE} "$0 は使用中のため、Windows の再起動時に削除されます。"
LangString QuorvaneNotReplaced ${LANG_JAPANESE} "$INSTDIR のファイルを置き換えられませんでした。以前のインストールはそのまま残ります。"

LangString QuorvaneInUse ${LANG_PORTUGUESEBR} "$0\$1 está em uso: o Quorvane está em execução."
LangString QuorvaneCloseIt ${LANG_PORTUGUESEBR} "Feche o Quorvane e escolha Repetir. Cancelar deixa tudo como está."
LangString QuorvaneAtRestart ${LANG_PORTUGUESEBR} "$0 está em uso e será removido quando o Windows for reiniciado."
LangString QuorvaneNotReplaced ${LANG_PORTUGUESEBR} "Não foi possível substituir os arquivos em $INSTDIR; a instalação anterior permanece como estava."

LangString QuorvaneInUse ${LANG_RUSSIAN} "$0\$1 используется: Quorvane запущен."
LangString QuorvaneCloseIt ${LANG_RUSSIAN} "Закройте Quorvane и нажмите «Повтор». «Отмена» оставляет всё как есть."
LangString QuorvaneAtRestart ${LANG_RUSSIAN} "$0 используется и будет удалён при перезапуске Windows."
LangString QuorvaneNotReplaced ${LANG_RUSSIAN} "Не удалось заменить файлы в $INSTDIR; прежняя установка осталась без изменений."

LangString QuorvaneInUse ${LANG_SIMPCHINESE} "$0\$1 正在使用中：Quorvane 正在运行。"
LangString QuorvaneCloseIt ${LANG_SIMPCHINESE} "请关闭 Quorvane，然后选择“重试”。选择“取消”则不做任何更改。"
LangString QuorvaneAtRestart ${LANG_SIMPCHINESE} "$0 正在使用中，将在 Windows 重新启动时删除。"
LangString QuorvaneNotReplaced ${LANG_SIMPCHINESE} "无法替换 $INSTDIR 中的文件；之前的安装保持不变。"
